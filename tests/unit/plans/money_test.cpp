#include "core/repositories/plans/money.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(MoneyParse, ReadsGroupedAndPersianDigitsAndRefusesTheRest) {
    const struct {
        QString text;
        std::optional<qint64> value;
    } cases[] = {
        {QStringLiteral("99000"), 99000},
        {QStringLiteral("1,250,000"), 1250000},
        {QStringLiteral("۱۲۵۰۰۰۰"), 1250000},
        {QStringLiteral("۱٬۲۵۰٬۰۰۰"), 1250000},
        {QStringLiteral("١٢٣"), 123},
        {QStringLiteral(" 42 "), 42},
        {QStringLiteral("-48000"), -48000},
        {QStringLiteral("+7"), 7},
        {QStringLiteral("0"), 0},
        {QStringLiteral("9223372036854775807"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("-9223372036854775808"), std::numeric_limits<qint64>::min()},
        {QStringLiteral("9223372036854775808"), std::nullopt},
        {QStringLiteral("99999999999999999999999"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("-"), std::nullopt},
        {QStringLiteral("free"), std::nullopt},
        {QStringLiteral("مبلغ نامشخص"), std::nullopt},
        {QStringLiteral("12.5"), std::nullopt},
        {QStringLiteral("1e6"), std::nullopt},
        {QStringLiteral(",100"), std::nullopt},
        {QStringLiteral("100,"), std::nullopt},
        {QStringLiteral("1,,000"), std::nullopt},
        {QStringLiteral("12 000"), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Money::parse(c.text), c.value) << c.text.toStdString();
}

TEST(MoneyDisplay, ShowsPersianGroupingAndKeepsUnreadableTextAsItCame) {
    const struct {
        std::optional<QString> text;
        QString shown;
    } cases[] = {
        {QStringLiteral("1,250,000"), QStringLiteral("۱٬۲۵۰٬۰۰۰")},
        {QStringLiteral("99000"), QStringLiteral("۹۹٬۰۰۰")},
        {QStringLiteral("۲۰۰"), QStringLiteral("۲۰۰")},
        {std::nullopt, QStringLiteral("۰")},
        {QStringLiteral("مبلغ نامشخص"), QStringLiteral("مبلغ نامشخص")},
        {QStringLiteral("12.5"), QStringLiteral("12.5")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Money::display(c.text), c.shown) << c.text.value_or(QStringLiteral("<absent>")).toStdString();
}

TEST(MoneyDiscount, IsExactInWholeTomanWithoutFloatingPoint) {
    // 200 at 15 % is 30 off.
    EXPECT_EQ(Money::minus(200, Money::discountOf(200, 15)), 170);
    EXPECT_EQ(Money::plus(0, Money::discountOf(200, 15)), 30);
    // A fraction of a toman is dropped toward zero, as the service does.
    EXPECT_EQ(Money::minus(99999, Money::discountOf(99999, 33)), 66999); // 99999 - 32999.67
    EXPECT_EQ(Money::plus(48000, Money::discountOf(249001, 50)), 172500); // 48000 + 124500.5
    // Large amounts stay exact where a double would round (2^53 + 1).
    const qint64 big = (qint64(1) << 53) + 1;
    EXPECT_EQ(Money::minus(big, Money::discountOf(big, 0)), big);
    EXPECT_EQ(Money::minus(big * 10, Money::discountOf(big * 10, 10)), big * 9);
    // Beyond 64 bits there is no result rather than a wrong one.
    EXPECT_EQ(Money::plus(std::numeric_limits<qint64>::max(), Money::discountOf(100, 100)), std::nullopt);
}

TEST(HistoryDate, TimestampsBecomePersianDatesAndOtherTextStays) {
    EXPECT_EQ(historyDate(QStringLiteral("0")).size(), 10); // a yyyy/MM/dd date
    EXPECT_EQ(historyDate(QStringLiteral("دیروز")), QStringLiteral("دیروز"));
    EXPECT_EQ(historyDate(std::nullopt), QString());
}

} // namespace
