/*
 * Checks the rules behind the account dashboard and the validation that precedes a verification
 * request. The dashboard rules get hand-built records and a fixed time instead of the clock, so
 * the countdown figures can be worked out on paper. The verification test awaits the real service
 * call, with inputs that must be turned down before any request is made.
 */
#include "core/account/dashboard_rules.h"
#include "core/account/verification_service.h"
#include "test_support.h"

#include <gtest/gtest.h>

using testsupport::await;

namespace {

// Optional arguments keep an absent field apart from a zero or false one, a difference the
// reminder tests go through case by case.
DashboardDataModel record(std::optional<qint64> emailVerify, std::optional<bool> askMobile,
                          std::optional<qint64> mobileVerify) {
    DashboardDataModel r;
    r.emailVerify = emailVerify;
    r.accountVerifyMobile = askMobile;
    r.mobileVerify = mobileVerify;
    return r;
}

TEST(DashboardRules, RemindersShowUntilTheServiceReportsVerified) {
    EXPECT_TRUE(DashboardRules::showsEmailReminder(record(std::nullopt, std::nullopt, std::nullopt)));
    EXPECT_TRUE(DashboardRules::showsEmailReminder(record(0, std::nullopt, std::nullopt)));
    // Only the value 1 counts as verified among those tried here; an absent value, 0 and 2 all
    // keep the reminder.
    EXPECT_TRUE(DashboardRules::showsEmailReminder(record(2, std::nullopt, std::nullopt)));
    EXPECT_FALSE(DashboardRules::showsEmailReminder(record(1, std::nullopt, std::nullopt)));

    // The mobile reminder needs two things: accountVerifyMobile present and true, and a
    // mobileVerify other than 1. An absent flag acts like false.
    EXPECT_FALSE(DashboardRules::showsMobileReminder(record(1, std::nullopt, 0)));
    EXPECT_FALSE(DashboardRules::showsMobileReminder(record(1, false, 0)));
    EXPECT_TRUE(DashboardRules::showsMobileReminder(record(1, true, 0)));
    EXPECT_TRUE(DashboardRules::showsMobileReminder(record(1, true, std::nullopt)));
    EXPECT_FALSE(DashboardRules::showsMobileReminder(record(1, true, 1)));
}

TEST(DashboardRules, CountdownStartsFromDaysHoursAndMinutesOnly) {
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 0, 30));
    SubscriptionExpireTimeLeft left;
    left.d = 2;
    left.h = 3;
    left.m = 4;
    left.s = 59;
    left.time = 999999;
    // The end is 2 days, 3 hours and 4 minutes after 10:00:30, so 17 December at 13:04:30. The 59
    // seconds must not be added: 61 seconds later 2 min 59 s remain after the hours, shown as 2
    // minutes, while with them it would be 3.
    const QDateTime end = DashboardRules::countdownEnd(now, left);
    EXPECT_EQ(DashboardRules::remaining(now, end), (DashboardRules::Remaining{2, 3, 4}));
    // A little later the minutes run down; past the end everything is zero.
    EXPECT_EQ(DashboardRules::remaining(now.addSecs(61), end), (DashboardRules::Remaining{2, 3, 2}));
    // A moment after the end gives zeros and not negative figures.
    EXPECT_EQ(DashboardRules::remaining(end.addSecs(5), end), (DashboardRules::Remaining{}));
    // With no time left reported, the end equals now, which leaves nothing to count down.
    EXPECT_EQ(DashboardRules::countdownEnd(now, std::nullopt), now);
    SubscriptionExpireTimeLeft onlyHours;
    // 30 hours come back as 1 day and 6 hours, and the fields that were not set count as zero.
    onlyHours.h = 30;
    EXPECT_EQ(DashboardRules::remaining(now, DashboardRules::countdownEnd(now, onlyHours)),
              (DashboardRules::Remaining{1, 6, 0}));
}

TEST(DashboardRules, CountersAndStatusColours) {
    EXPECT_EQ(DashboardRules::counterText(std::nullopt), QStringLiteral("0"));
    EXPECT_EQ(DashboardRules::counterText(12), QStringLiteral("12"));
    // The colours are ARGB values with full alpha. The names match in any letter case, and an
    // unknown or empty name falls back to green.
    const quint32 green = 0xFF34C36D;
    EXPECT_EQ(DashboardRules::getColorHexCode(QStringLiteral("GREEN")), green);
    EXPECT_EQ(DashboardRules::getColorHexCode(QStringLiteral("Yellow")), 0xFFEFB84Eu);
    EXPECT_EQ(DashboardRules::getColorHexCode(QStringLiteral("red")), 0xFFED6167u);
    EXPECT_EQ(DashboardRules::getColorHexCode(QStringLiteral("purple")), green);
    EXPECT_EQ(DashboardRules::getColorHexCode(QString()), green);
}

TEST(VerificationService, TargetsAreCheckedBeforeAnyRequest) {
    // No API address is stored in this test process: a request would fail
    // with NoAnswer, so Invalid shows that none was made.
    struct Case {
        VerificationKind kind;
        QString text;
        QString message;
    };
    // Text made of blanks gets the message that asks for the value, worded for its kind. An
    // address without a dot in its domain, or with a space inside, gets the format message.
    const std::vector<Case> cases{
        {VerificationKind::Email, QStringLiteral("   "), QStringLiteral("لطفا ایمیل را وارد کنید")},
        {VerificationKind::Mobile, QStringLiteral(" \t"), QStringLiteral("لطفا شماره همراه را وارد کنید")},
        {VerificationKind::Email, QStringLiteral("sara@example"), QStringLiteral("فرمت ایمیل وارد شده صحیح نیست")},
        {VerificationKind::Email, QStringLiteral("sara @example.com"), QStringLiteral("فرمت ایمیل وارد شده صحیح نیست")},
    };
    for (const Case &c : cases) {
        const VerificationOutcome outcome = await(VerificationService::submitVerificationRequest(c.kind, c.text));
        EXPECT_EQ(outcome.kind, VerificationOutcome::Kind::Invalid) << c.text.toStdString();
        EXPECT_EQ(outcome.message, c.message);
    }
    EXPECT_TRUE(VerificationService::isValidEmail(QStringLiteral("sara@example.com")));
    EXPECT_FALSE(VerificationService::isValidEmail(QStringLiteral("@example.com")));
}

} // namespace
