#pragma once

#include <QString>

// Registration of the "tarnix" link scheme for the current user, so that links
// of that scheme start this program. Rewritten at every start: a moved program
// re-registers its new path.
class UrlSchemeRegistrar {
public:
    static constexpr const char *scheme = "tarnix";

    // Registers `executablePath` as the handler. Returns false (with a
    // diagnostic line) when the platform refused; start-up goes on regardless.
    static bool registerProtocol(const QString &executablePath);

#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    // The desktop entry text for a given executable (exposed for tests).
    static QString desktopEntry(const QString &executablePath);
    // Quotes one argument of a desktop entry's Exec key.
    static QString quoteExecArgument(const QString &argument);
    // The argument as the Exec key holds it: bare when it has only characters
    // that need no quoting (simple openers, like xdg-open without a desktop
    // environment, split the line at blanks and keep quotes), quoted otherwise.
    static QString execArgument(const QString &argument);
#endif
};

// Called from main: registers the running executable.
bool registerProtocol();
