/*
 * Makes names from addresses and titles usable as files and decides where they go. safeComponent()
 * cleans a name, lastPathSegment() and saysNothing() extract and judge one, and uniquePath()
 * numbers it until its callback reports a free path. The work is done on text; no file is opened
 * or created here.
 */
#include "core/downloads/download_file_name.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace DownloadFileName {

QString safeComponent(const QString &name, const QString &fallback) {
    QString out;
    out.reserve(name.size());
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        // A forbidden character is replaced, not dropped, so "a/b" becomes "a_b". The two joiners
        // U+200C and U+200D are kept because Persian and other scripts use them inside words.
        if (c < 0x20 || c == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(ch))
            out += QLatin1Char('_');
        else if (ch.category() == QChar::Other_Format && c != 0x200c && c != 0x200d)
            continue; // direction overrides and the like can disguise an extension
        else
            out += ch;
    }
    out = out.trimmed();
    // One loop handles both characters because removing one can uncover the other: "a. ." shrinks
    // to "a. ", "a." and then "a".
    while (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    // Reserved device names stay reserved with any extension ("CON.txt").
    static const QRegularExpression reserved(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(out).hasMatch())
        out.prepend(QLatin1Char('_'));
    // The limit counts bytes, while the cut removes one character per round just before a short
    // extension. 120 Persian letters plus ".mkv" take 244 bytes, so 22 letters go and the
    // extension stays.
    while (out.toUtf8().size() > 200) {
        const int dot = out.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot > 0 && out.size() - dot <= 10 ? out.mid(dot) : QString();
        out = out.left(out.size() - extension.size() - 1) + extension;
    }
    // The fallback is cleaned in the same way; "download" survives the cleaning, which ends the
    // recursion.
    if (out.isEmpty())
        return fallback.isEmpty() ? QStringLiteral("download") : safeComponent(fallback, QStringLiteral("download"));
    return out;
}

QString lastPathSegment(const QString &address) {
    const QString path = QUrl(address).path(QUrl::FullyDecoded);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

bool saysNothing(const QString &name) {
    static const QRegularExpression empty(
        QStringLiteral("^(\\d+p?|\\d+p?[ ._-]?10bit|download|file|video|movie|index)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // A name such as ".mp4" has an empty stem, which the optional group in the pattern also
    // accepts.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = (dot >= 0 ? name.left(dot) : name).trimmed();
    return empty.match(stem).hasMatch();
}

QString uniquePath(const QString &folder, const QString &name, const std::function<bool(const QString &)> &taken) {
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
    QString candidate = base + QLatin1Char('/') + name;
    if (!taken(candidate))
        return candidate;
    // A dot in first place does not start an extension, so ".nfo" becomes ".nfo (2)". The loop
    // ends only when the callback reports a path as free.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        candidate = base + QLatin1Char('/') + stem + QStringLiteral(" (%1)").arg(n) + extension;
        if (!taken(candidate))
            return candidate;
    }
}

bool isInside(const QString &folder, const QString &path) {
    QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // A file-system root ("/", "D:/") already ends with its separator.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    // The separator at the end of root keeps "/dl2/a" out of "/dl". The size check is for the root
    // "/", which starts with itself but does not lie inside itself.
    return target.startsWith(root) && target.size() > root.size();
}

} // namespace DownloadFileName
