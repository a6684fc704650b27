/*
 * Makes the program the current user's handler for its link scheme, by each platform's own means.
 * Windows gets registry values; Linux and FreeBSD get a hidden desktop entry, which is then named
 * as the default in mimeapps.list. The command in that entry passes through two layers of
 * escaping, Exec quoting first and key file escaping second, and the order matters.
 */
#include "url_scheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>

namespace {
// Both the name of the written file and the value in mimeapps.list, which must agree.
constexpr const char *kDesktopFile = "tarnix-url-handler.desktop";
}

bool registerProtocol() { return UrlSchemeRegistrar::registerProtocol(QCoreApplication::applicationFilePath()); }

#if defined(Q_OS_WIN)

bool UrlSchemeRegistrar::registerProtocol(const QString &executablePath) {
    // HKCU\Software\Classes\tarnix: "URL Protocol" = "", shell\open\command = "<exe>" "%1".
    QSettings key(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\tarnix"), QSettings::NativeFormat);
    key.setValue(QStringLiteral("URL Protocol"), QString());
    // The final "." stands for a key's default value in QSettings. Both places are filled in one
    // pass, so the %1 put in for %2 stays literal, for Windows to replace with the link.
    key.setValue(QStringLiteral("shell/open/command/."),
                 QStringLiteral("\"%1\" \"%2\"").arg(QDir::toNativeSeparators(executablePath), QStringLiteral("%1")));
    // Writes the values out now, so that status() can tell whether it worked.
    key.sync();
    if (key.status() != QSettings::NoError) {
        qWarning("Could not register the tarnix link scheme in the registry");
        return false;
    }
    return true;
}

#elif defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)

// The path /opt/a b$c becomes "/opt/a b\$c", and a percent sign in it comes out as two.
QString UrlSchemeRegistrar::quoteExecArgument(const QString &argument) {
    // Desktop entry Exec quoting: inside double quotes, escape ", `, $ and \.
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // A literal percent sign must be doubled, or it reads as a field code.
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

QString UrlSchemeRegistrar::execArgument(const QString &argument) {
    // The check for empty is needed because all_of is true for no characters, and a bare empty
    // argument would vanish from the line. /opt/tarnix stays bare; /opt/my app is quoted.
    const bool plain = !argument.isEmpty() && std::all_of(argument.begin(), argument.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'/' ||
               c == u'.' || c == u'-' || c == u'_' || c == u'+' || c == u',' || c == u'@';
    });
    return plain ? argument : quoteExecArgument(argument);
}

QString UrlSchemeRegistrar::desktopEntry(const QString &executablePath) {
    // The value escaping of the key file format applies on top of Exec quoting.
    QString exec = execArgument(executablePath);
    // A dollar sign, \$ after quoting, is stored as \\$; a reader undoes the two layers in
    // reverse.
    exec.replace(u'\\', QStringLiteral("\\\\"));
    // arg() fills only %1 and %2; %u stays as the field code that the opener replaces with the
    // link.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tarnix\n"
                          "Exec=%1 %u\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n"
                          "MimeType=x-scheme-handler/%2;\n")
        .arg(exec, QLatin1String(scheme));
}

// QSaveFile replaces the target only on commit, so a failure keeps the old file. A failed write
// makes commit() return false, which is why write() is not checked itself.
static bool writeFile(const QString &path, const QByteArray &content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

// Sets x-scheme-handler/tarnix in the user's mimeapps.list, keeping every other line.
static bool setDefaultHandler(const QString &mimeAppsPath) {
    const QString entry = QStringLiteral("x-scheme-handler/%1=%2").arg(QLatin1String(UrlSchemeRegistrar::scheme),
                                                                        QLatin1String(kDesktopFile));
    QStringList lines;
    QFile in(mimeAppsPath);
    // A missing file just means no lines yet. One that exists but cannot be read must end in
    // failure, or its entries would be overwritten.
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        lines = QString::fromUtf8(in.readAll()).split(u'\n');
        in.close();
        // Text ending in a newline splits into one empty last line. Since a newline is added on
        // writing, keeping it would lengthen the file at every start.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    const QString prefix = QStringLiteral("x-scheme-handler/%1=").arg(QLatin1String(UrlSchemeRegistrar::scheme));
    int section = -1;
    bool inDefaults = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.startsWith(u'[')) {
            // Any other heading ends the section, so the same key under another one is left alone.
            inDefaults = trimmed == QLatin1String("[Default Applications]");
            if (inDefaults)
                section = i;
            continue;
        }
        if (inDefaults && trimmed.startsWith(prefix)) {
            lines[i] = entry;
            return writeFile(mimeAppsPath, (lines.join(u'\n') + u'\n').toUtf8());
        }
    }
    if (section < 0) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("[Default Applications]") << entry;
    } else {
        // Directly below the heading is sure to be inside the section, wherever the next one
        // begins.
        lines.insert(section + 1, entry);
    }
    return writeFile(mimeAppsPath, (lines.join(u'\n') + u'\n').toUtf8());
}

bool UrlSchemeRegistrar::registerProtocol(const QString &executablePath) {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString applications = dataHome + QStringLiteral("/applications");
    if (!QDir().mkpath(applications) || !QDir().mkpath(configHome)) {
        qWarning("Could not create the folders for the tarnix link scheme");
        return false;
    }
    // The entry is written first: if that fails, mimeapps.list is not touched and cannot name a
    // file that was never made.
    if (!writeFile(applications + u'/' + QLatin1String(kDesktopFile), desktopEntry(executablePath).toUtf8()) ||
        !setDefaultHandler(configHome + QStringLiteral("/mimeapps.list"))) {
        qWarning("Could not register the tarnix link scheme");
        return false;
    }
    return true;
}

#else

// Reports success, so that having nothing to register does not look like a failure.
bool UrlSchemeRegistrar::registerProtocol(const QString &) { return true; }

#endif
