#include "number_format.h"

#include "number_format_error.h"

#include <QLocale>
#include <limits>

namespace {

// Strict whole-number reading: QLocale::toLongLong would accept surrounding
// spaces and locale group separators, which must fail here.
qint64 parseWholeNumber(const QString &text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        throw NumberFormatError(text);
    // Accumulate as a negative value so that the minimum 64-bit value fits.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            throw NumberFormatError(text);
        const int digit = c - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            throw NumberFormatError(text);
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            throw NumberFormatError(text);
        value = -value;
    }
    return value;
}

} // namespace

QString formatPersianNumber(const QString &text) {
    static const QLocale persian(QLocale::Persian, QLocale::Iran);
    return persian.toString(parseWholeNumber(text));
}

QString formatToman(qint64 amount) {
    // Work on the magnitude as unsigned so that the minimum value is safe.
    const quint64 magnitude = amount < 0 ? quint64(0) - quint64(amount) : quint64(amount);
    const QString digits = QString::number(magnitude);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (amount < 0)
        out += QLatin1Char('-');
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}
