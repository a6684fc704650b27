#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Amounts of money are whole numbers of toman, held in 64 bits from the
// service's text to the screen; no amount ever passes through a floating
// point value.
namespace Money {

// The service's amount text read as toman: an optional sign, then digits
// (Latin, Persian or Arabic-Indic), optionally grouped by thousands
// separators ("," or the Persian "٬") between digits; spaces around it are
// ignored. Empty for anything else (a fraction, words, an empty text, a
// value beyond 64 bits).
std::optional<qint64> parse(const QString &text);

// The text without a leading "-" (the service writes reductions with one).
QString withoutMinus(const QString &text);

// How an amount is shown: Persian digits with grouping for a readable
// amount, an absent one as "0", and anything unreadable as the service's own
// text (never 0).
QString display(const std::optional<QString> &text);
QString display(qint64 amount);

// A discount of `percent` per cent on `amount`, kept exactly as hundredths
// of a toman (amount × percent).
struct Discount {
    qint64 hundredths = 0;
    bool isZero() const { return hundredths == 0; }
    bool operator==(const Discount &) const = default;
};
Discount discountOf(qint64 amount, qint64 percent);

// `base` + or − the discount, truncated toward zero to whole toman, as the
// service computes it. Empty when the result does not fit 64 bits.
std::optional<qint64> plus(qint64 base, Discount discount);
std::optional<qint64> minus(qint64 base, Discount discount);

} // namespace Money

// A date cell of the history tables: the timestamp text (seconds) as a
// Persian date; text that is no timestamp is shown as it came.
QString historyDate(const std::optional<QString> &seconds);
