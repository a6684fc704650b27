#pragma once

#include <QString>
#include <stdexcept>

// Thrown when a text that must hold a whole number holds something else.
class NumberFormatError : public std::invalid_argument {
public:
    explicit NumberFormatError(const QString &text)
        : std::invalid_argument("Not a whole number: \"" + text.toStdString() + "\""), _text(text) {}

    // The text that failed to parse, as given.
    const QString &text() const { return _text; }

private:
    QString _text;
};
