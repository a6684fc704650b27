/*
 * Checks an outside link step by step and turns it into a DeepLink. Each failed check leaves at
 * once through home() with its reason, so a Title or Play result has passed them all. The id is
 * rebuilt digit by digit and not copied, which leaves only ASCII digits in it.
 */
#include "core/shell/deep_link.h"

namespace {

// Kind stays Home and the title id stays empty through the defaults of DeepLink.
DeepLink home(const QString &reason) {
    DeepLink link;
    link.reason = reason;
    return link;
}

// The digit's value for ASCII, Persian (U+06F0..U+06F9) and Arabic-Indic
// (U+0660..U+0669) digits; -1 for anything else. QChar::digitValue would also
// take superscripts and other scripts' digits, which no link of ours carries.
int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= 0x06F0 && u <= 0x06F9)
        return u - 0x06F0;
    if (u >= 0x0660 && u <= 0x0669)
        return u - 0x0660;
    return -1;
}

} // namespace

DeepLink DeepLink::parse(const QString &text) {
    if (text.isEmpty())
        return home(QStringLiteral("empty link"));
    // Checked before any searching or copying, so an oversized text costs no further work.
    if (text.size() > maxLength)
        return home(QStringLiteral("link longer than %1 characters").arg(maxLength));

    static const QString prefix = QStringLiteral("tarnix://");
    if (!text.startsWith(prefix, Qt::CaseInsensitive))
        return home(QStringLiteral("not a tarnix:// link"));
    QString rest = text.mid(prefix.size());
    if (rest.contains(u'?') || rest.contains(u'#'))
        return home(QStringLiteral("link with a query or fragment"));

    const qsizetype slash = rest.indexOf(u'/');
    const QString host = slash < 0 ? rest : rest.left(slash);
    QString path = slash < 0 ? QString() : rest.mid(slash + 1);
    // Only one slash is dropped: "42/" becomes "42", but "42//" keeps a slash and fails as extra
    // path parts.
    if (path.endsWith(u'/'))
        path.chop(1);

    Kind kind;
    if (host.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0)
        kind = Kind::Title;
    else if (host.compare(QLatin1String("play"), Qt::CaseInsensitive) == 0)
        kind = Kind::Play;
    else
        return home(QStringLiteral("unknown link kind"));

    if (path.isEmpty())
        return home(QStringLiteral("link without a title id"));
    if (path.contains(u'/'))
        return home(QStringLiteral("link with extra path parts"));

    QString digits;
    digits.reserve(path.size());
    for (const QChar c : path) {
        const int value = digitValue(c);
        if (value < 0)
            return home(QStringLiteral("title id is not a number"));
        // Skipped zeros do not count towards maxIdDigits. "0042" gives "42", and "100" keeps its
        // zeros because digits is no longer empty by then.
        if (value == 0 && digits.isEmpty())
            continue; // leading zeros say nothing
        digits += QChar(u'0' + value);
        if (digits.size() > maxIdDigits)
            return home(QStringLiteral("title id is too long"));
    }
    // The path was not empty, so no digits left means it held only zeros.
    if (digits.isEmpty())
        return home(QStringLiteral("title id is zero"));

    DeepLink link;
    link.kind = kind;
    link.titleId = digits;
    return link;
}
