#include "core/account/dashboard_rules.h"
#include "core/format/date_format.h"
#include "core/models/checked_int.h"
#include "core/playback/webvtt_parser.h"
#include "core/repositories/plans/plans_data_model.h"
#include "core/repositories/tickets/messages_notifier.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <limits>

// Integers from the service are multiplied (seconds into milliseconds, days
// into seconds): a value too large for that is absent, never a wrapped number.
namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

TEST(HugeValues, CheckedArithmeticGivesNothingInsteadOfAWrappedNumber) {
    struct Case {
        qint64 a, b;
        std::optional<qint64> product;
    };
    const Case cases[] = {
        {90, 1000, 90000},
        {kMax / 1000, 1000, kMax / 1000 * 1000},
        {kMax / 1000 + 1, 1000, std::nullopt},
        {kMin / 1000 - 1, 1000, std::nullopt},
        {kMax, -1, -kMax},
        {kMin, -1, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckedInt::times(c.a, c.b), c.product) << c.a << " × " << c.b;
    EXPECT_EQ(CheckedInt::plus(kMax, 1), std::nullopt);
    EXPECT_EQ(CheckedInt::sumOfProducts({{1, 86400}, {2, 3600}, {3, 60}}), 86400 + 7200 + 180);
    EXPECT_EQ(CheckedInt::sumOfProducts({{kMax / 86400, 86400}, {kMax / 3600, 3600}}), std::nullopt);
}

TEST(HugeValues, EveryPlaceThatScalesAServiceNumberTreatsAHugeOneAsAbsent) {
    struct Case {
        const char *what;
        qint64 value;
        bool counted; // whether the value is used, not treated as absent
    };
    const Case cases[] = {
        {"ordinary", 5000, true},
        {"just fits", kMax / 86400 / 1000, true},
        {"huge", kMax / 1000 + 7, false},
        {"largest", kMax, false},
        {"smallest", kMin, false},
    };
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Plan offers: days of offer into seconds.
        PlansDataModel::Time offer;
        offer.d = c.value;
        offer.s = 1;
        const qint64 seconds = offer.totalSeconds();
        EXPECT_EQ(seconds, c.counted ? c.value * 86400 + 1 : 0);

        // Ticket messages: a time stamp in seconds into milliseconds.
        Message message;
        message.timestamp = QString::number(c.value);
        EXPECT_EQ(ChatMessage::from(message).createdAtMs, c.counted ? c.value * 1000 : 0);

        // The dashboard's countdown: days left into seconds, never before now.
        SubscriptionExpireTimeLeft left;
        left.d = c.value;
        const QDateTime end = DashboardRules::countdownEnd(now, left);
        EXPECT_TRUE(end.isValid());
        EXPECT_GE(end, now);

        // Dates: seconds since the epoch shown as a Persian date, or nothing.
        if (!c.counted) {
            EXPECT_EQ(formatPersianDate(c.value), QString());
        }

        // Caption times: hours into microseconds.
        const std::optional<qint64> cue = parseWebVTTTimestamp(QString::number(c.value) + QStringLiteral(":00:01.500"));
        if (c.counted && c.value < kMax / 3600'000'000) {
            EXPECT_EQ(cue, (c.value * 3600 + 1) * 1'000'000 + 500'000);
        } else if (!c.counted) {
            EXPECT_EQ(cue, std::nullopt);
        }
    }
}

} // namespace
