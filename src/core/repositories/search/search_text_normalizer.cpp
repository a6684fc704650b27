/*
 * Puts typed search input into one spelling before it is sent. The entry point for a request is
 * params(), which hands the title text to text() and the year bounds to digits(); both work on a
 * copy and keep no state. Within text(), letters are unified first, then dropped marks are
 * skipped, and a small state machine decides which spaces and joiners survive.
 */
#include "core/repositories/search/search_text_normalizer.h"

namespace SearchTextNormalizer {

namespace {

constexpr char16_t zwnj = 0x200C;

// The gaps between the ranges are deliberate limits: code points such as U+06DD or U+06E9 are
// signs of their own rather than marks on a letter, and stay in the text.
bool isDiacritic(char16_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x0610 && c <= 0x061A) ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
           (c >= 0x06EA && c <= 0x06ED);
}

char16_t persianLetter(char16_t c) {
    switch (c) {
    case 0x064A: // Arabic yeh
    case 0x0649: // alef maksura, typed for yeh on Arabic keyboards
        return 0x06CC;
    case 0x0643: // Arabic kaf
        return 0x06A9;
    default:
        return c;
    }
}

} // namespace

QString text(const QString &typed) {
    QString out;
    out.reserve(typed.size());
    // What the last kept character was, so runs collapse and a joiner never
    // touches a space.
    enum class Last { Start, Space, Joiner, Other } last = Last::Start;
    for (QChar qc : typed) {
        const char16_t c = persianLetter(qc.unicode());
        // Skipped before `last` is updated, so a space, a tatweel and another space still collapse
        // into one space.
        if (c == 0x0640 || isDiacritic(c))
            continue;
        if (c == zwnj) {
            // A joiner is kept only straight after an ordinary character, which drops leading
            // ones, repeats and those following a space.
            if (last == Last::Other) {
                out.append(QChar(zwnj));
                last = Last::Joiner;
            }
            continue;
        }
        if (QChar(c).isSpace()) {
            // The joiner came before a space, so it is taken back. What precedes it is an ordinary
            // character, so the space can then be appended.
            if (last == Last::Joiner)
                out.chop(1);
            if (!out.isEmpty() && last != Last::Space) {
                out.append(QLatin1Char(' '));
                last = Last::Space;
            }
            continue;
        }
        out.append(QChar(c));
        last = Last::Other;
    }
    while (!out.isEmpty() && (out.back() == QLatin1Char(' ') || out.back() == QChar(zwnj)))
        out.chop(1);
    return out;
}

QString digits(const QString &typed) {
    QString out = typed;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Each digit keeps its distance from its block's zero: U+06F5 is 5 above U+06F0 and
        // becomes '5'.
        if (u >= 0x0660 && u <= 0x0669)
            c = QChar(char16_t(u'0' + (u - 0x0660)));
        else if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(char16_t(u'0' + (u - 0x06F0)));
    }
    return out;
}

QueryParams params(QueryParams params) {
    const QString textKey = QStringLiteral("text");
    // Only keys already present are rewritten; an absent one is not added as an empty parameter.
    if (params.contains(textKey))
        params.insert(textKey, text(params.value(textKey)));
    for (const QString &key : {QStringLiteral("year_from"), QStringLiteral("year_to")}) {
        if (params.contains(key))
            params.insert(key, digits(params.value(key)));
    }
    return params;
}

} // namespace SearchTextNormalizer
