/*
 * Reads, combines and prints money amounts with integer arithmetic alone. parse turns text into a
 * 64-bit value, discountOf keeps a discount in hundredths, and plus and minus scale the base by
 * 100 to match it, working in 128 bits until fit checks the range. display falls back to the raw
 * text when parse gives nothing, and historyDate does the same for timestamps it cannot read.
 */
#include "core/repositories/plans/money.h"

#include "core/format/date_format.h"
#include "core/format/number_format.h"

#include <limits>

namespace Money {

namespace {

// A product of two 64-bit values always fits here.
__extension__ typedef __int128 Wide;

// The value of a decimal digit in any of the scripts the service writes.
int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= 0x06F0 && u <= 0x06F9) // Persian
        return u - 0x06F0;
    if (u >= 0x0660 && u <= 0x0669) // Arabic-Indic
        return u - 0x0660;
    return -1;
}

bool isGroupSeparator(QChar c) { return c == QLatin1Char(',') || c == QChar(0x066C); }

constexpr Wide kMax = std::numeric_limits<qint64>::max();
constexpr Wide kMin = std::numeric_limits<qint64>::min();

std::optional<qint64> fit(Wide value) {
    if (value > kMax || value < kMin)
        return std::nullopt;
    return qint64(value);
}

} // namespace

std::optional<qint64> parse(const QString &text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    if (i == t.size())
        return std::nullopt;
    Wide value = 0;
    bool lastWasDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Separators add nothing to the value: "1,000" reads as 1000, while ",100", "1,,000" and
        // "100," are refused.
        if (isGroupSeparator(c)) {
            // A separator only stands between digits.
            if (!lastWasDigit || i + 1 == t.size() || digitValue(t[i + 1]) < 0)
                return std::nullopt;
            lastWasDigit = false;
            continue;
        }
        const int digit = digitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 10 + digit;
        // One past the maximum is let through because the lowest qint64 has that magnitude; fit
        // then refuses it when there was no minus. Testing after each digit also keeps a long text
        // from overflowing Wide.
        if (value > kMax + 1)
            return std::nullopt;
        lastWasDigit = true;
    }
    return fit(negative ? -value : value);
}

QString withoutMinus(const QString &text) {
    const QString t = text.trimmed();
    return t.startsWith(QLatin1Char('-')) ? t.mid(1) : t;
}

QString display(qint64 amount) { return formatPersianNumber(QString::number(amount)); }

QString display(const std::optional<QString> &text) {
    if (!text)
        return display(qint64(0));
    const std::optional<qint64> amount = parse(*text);
    return amount ? display(*amount) : *text;
}

// For 999 and 15 this holds 14985 hundredths, that is 149.85 toman. A product beyond 64 bits
// becomes a zero discount.
Discount discountOf(qint64 amount, qint64 percent) {
    const std::optional<qint64> product = fit(Wide(amount) * percent);
    return Discount{product.value_or(0)};
}

std::optional<qint64> plus(qint64 base, Discount discount) {
    return fit((Wide(base) * 100 + discount.hundredths) / 100);
}

// Dividing last cuts the fraction only once: 999 less 14985 hundredths is 84915 / 100, which gives
// 849.
std::optional<qint64> minus(qint64 base, Discount discount) {
    return fit((Wide(base) * 100 - discount.hundredths) / 100);
}

} // namespace Money


QString historyDate(const std::optional<QString> &seconds) {
    if (!seconds)
        return {};
    bool ok = false;
    const qint64 value = seconds->trimmed().toLongLong(&ok);
    if (!ok)
        return *seconds;
    const QString date = formatPersianDate(value);
    return date.isEmpty() ? *seconds : date;
}
