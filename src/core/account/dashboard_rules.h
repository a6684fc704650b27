#pragma once

#include "core/models/dashboard_data_model.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The dashboard's decisions, apart from its views.
namespace DashboardRules {

// Only the value 1 hides the e-mail reminder.
bool showsEmailReminder(const DashboardDataModel &record);
// Only when the service asks for mobile verification and it is not done.
bool showsMobileReminder(const DashboardDataModel &record);

// A counter's number: the value in decimal, "0" when absent.
QString counterText(const std::optional<qint64> &value);

// The chip colour (ARGB) of a ticket status: "green", "yellow", "red" in any
// letter case; anything else is green.
quint32 getColorHexCode(const QString &statusColor);

// The end of the subscription countdown: `now` plus the days, hours and
// minutes left (each 0 when absent; seconds are ignored).
QDateTime countdownEnd(const QDateTime &now, const std::optional<SubscriptionExpireTimeLeft> &left);

struct Remaining {
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
    bool operator==(const Remaining &) const = default;
};
// Whole days, hours and minutes from `now` to `end`; zero once it has passed.
Remaining remaining(const QDateTime &now, const QDateTime &end);

} // namespace DashboardRules
