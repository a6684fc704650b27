/*
 * Pins down two number formatters: formatToman, which turns a 64-bit amount into Latin digits
 * grouped by commas, and formatPersianNumber, which takes text and returns grouped Persian digits.
 * The first is checked against a table of amounts and literals. The second has to read its text as
 * a number before it can write it, so its tests also fix which texts are refused with
 * NumberFormatError and that both ends of the 64-bit range are accepted.
 */
#include "core/format/number_format.h"
#include "core/format/number_format_error.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(FormatToman, GroupsLatinDigitsWithCommas) {
    const struct {
        qint64 amount;
        const char *expected;
    } cases[] = {
        {1250000, "1,250,000"},
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {-1, "-1"},
        {-1500, "-1,500"},
        {-999999, "-999,999"},
        {std::numeric_limits<qint64>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808"},
    };
    // EXPECT_EQ does not stop the loop, so the amount is streamed to tell failing rows apart.
    for (const auto &c : cases)
        EXPECT_EQ(formatToman(c.amount), QString::fromLatin1(c.expected)) << c.amount;
}

TEST(FormatPersianNumber, WritesPersianDigitsWithThePersianSeparator) {
    // U+06F0..U+06F9 are the Persian digits, U+066C the Arabic thousands separator.
    EXPECT_EQ(formatPersianNumber(QStringLiteral("1500")), QStringLiteral("\u06F1\u066C\u06F5\u06F0\u06F0"));
    EXPECT_EQ(formatPersianNumber(QStringLiteral("0")), QStringLiteral("\u06F0"));
    EXPECT_EQ(formatPersianNumber(QStringLiteral("999")), QStringLiteral("\u06F9\u06F9\u06F9"));
    EXPECT_EQ(formatPersianNumber(QStringLiteral("1250000")),
              QStringLiteral("\u06F1\u066C\u06F2\u06F5\u06F0\u066C\u06F0\u06F0\u06F0"));
    EXPECT_EQ(formatPersianNumber(QStringLiteral("+42")), QStringLiteral("\u06F4\u06F2"));
    // The text is read as a number first, so a plus sign and leading zeros do not survive: "007"
    // becomes a single 7.
    EXPECT_EQ(formatPersianNumber(QStringLiteral("007")), QStringLiteral("\u06F7"));
    // A negative number keeps its sign (the locale's own minus mark) and digits.
    const QString negative = formatPersianNumber(QStringLiteral("-1500"));
    EXPECT_TRUE(negative.endsWith(QStringLiteral("\u06F1\u066C\u06F5\u06F0\u06F0"))) << negative.toStdString();
    // The grouped digits of 1500 take five characters, four digits and a separator, so a longer
    // result must hold a sign, whichever mark the locale uses.
    EXPECT_GT(negative.size(), 5);
}

TEST(FormatPersianNumber, RejectsTextsThatAreNotWholeNumbers) {
    // The last entry is one above the largest qint64, 9223372036854775807: overflow must throw,
    // not wrap.
    const char *bad[] = {"12a", "", "1.5", " ", " 12", "12 ", "-", "+", "1,500", "0x10", "--1",
                         "99999999999999999999", "9223372036854775808"};
    for (const char *text : bad) {
        EXPECT_THROW(formatPersianNumber(QString::fromLatin1(text)), NumberFormatError) << '"' << text << '"';
    }
    // Persian digits are display output, not input.
    EXPECT_THROW(formatPersianNumber(QStringLiteral("\u06F1\u06F5")), NumberFormatError);
    // The error carries the offending text.
    try {
        formatPersianNumber(QStringLiteral("12a"));
        FAIL() << "no error";
    } catch (const NumberFormatError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("12a"));
    }
}

TEST(FormatPersianNumber, AcceptsTheFull64BitRange) {
    EXPECT_NO_THROW(formatPersianNumber(QStringLiteral("9223372036854775807")));
    EXPECT_NO_THROW(formatPersianNumber(QStringLiteral("-9223372036854775808")));
}

} // namespace
