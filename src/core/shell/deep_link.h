#pragma once

#include <QString>

// A "tarnix" link handed to the program (by the operating system when a link
// of that scheme is opened, or by a second start of the program):
//   tarnix://title/<id>  opens the title's page;
//   tarnix://play/<id>   opens its player.
// Anything else leads to the home page, with the reason written to the
// diagnostic output. The text comes from outside: it is only read here, never
// used to build a path, a request or a command.
struct DeepLink {
    enum class Kind { Home, Title, Play };

    // Longer texts are not read at all.
    static constexpr qsizetype maxLength = 2048;
    // A title id has at most this many digits.
    static constexpr qsizetype maxIdDigits = 12;

    Kind kind = Kind::Home;
    // The title id as ASCII decimal digits without leading zeros (empty for Home).
    QString titleId;
    // Why the link leads home (English, for the diagnostic output); empty
    // for a good link.
    QString reason;

    // Scheme and host are read without regard to letter case; one trailing
    // slash is allowed; the id is made of decimal digits (ASCII, Persian or
    // Arabic-Indic, all read as ASCII) and is not zero.
    static DeepLink parse(const QString &text);

    bool operator==(const DeepLink &) const = default;
};
