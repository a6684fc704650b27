/*
 * Works out what a dashboard shows from the account record and the clock, without keeping any
 * state. The countdown takes two steps: countdownEnd fixes an end time once, and remaining then
 * measures against it at any later moment.
 */
#include "core/account/dashboard_rules.h"
#include "core/models/checked_int.h"

namespace DashboardRules {

bool showsEmailReminder(const DashboardDataModel &record) { return record.emailVerify != 1; }

bool showsMobileReminder(const DashboardDataModel &record) {
    return record.accountVerifyMobile == true && record.mobileVerify != 1;
}

QString counterText(const std::optional<qint64> &value) { return QString::number(value.value_or(0)); }

quint32 getColorHexCode(const QString &statusColor) {
    const QString color = statusColor.toLower();
    if (color == QLatin1String("yellow"))
        return 0xFFEFB84E;
    if (color == QLatin1String("red"))
        return 0xFFED6167;
    return 0xFF34C36D;
}

QDateTime countdownEnd(const QDateTime &now, const std::optional<SubscriptionExpireTimeLeft> &left) {
    const qint64 days = left ? left->d.value_or(0) : 0;
    const qint64 hours = left ? left->h.value_or(0) : 0;
    const qint64 minutes = left ? left->m.value_or(0) : 0;
    // Time left too large to count is treated as absent.
    const qint64 seconds = CheckedInt::sumOfProducts({{days, 86400}, {hours, 3600}, {minutes, 60}}).value_or(0);
    // Adding a huge number of seconds can leave the range of QDateTime; the countdown then ends at
    // once instead of carrying an invalid date.
    const QDateTime end = now.addSecs(seconds);
    return end.isValid() ? end : now;
}

Remaining remaining(const QDateTime &now, const QDateTime &end) {
    // Each unit is cut from what the larger one leaves: 93784 seconds give 1 day, 2 hours and 3
    // minutes, and the last 4 seconds are dropped.
    const qint64 seconds = qMax<qint64>(0, now.secsTo(end));
    Remaining left;
    left.days = seconds / 86400;
    left.hours = seconds % 86400 / 3600;
    left.minutes = seconds % 3600 / 60;
    return left;
}

} // namespace DashboardRules
