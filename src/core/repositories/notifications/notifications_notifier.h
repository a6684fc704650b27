#pragma once

#include "core/api/service_action.h"
#include "core/models/notifications_data_model.h"
#include "core/state/list_family.h"

#include <QCoro/QCoroTask>

// What the notices list keeps besides its items: the unread count as the
// service wrote it.
struct NotificationTotals {
    std::optional<QString> newCount;
    bool operator==(const NotificationTotals &) const = default;
};

// The user's notices, one list per filter text (the dialog uses the empty
// one): the first page of 25, loaded once with the busy overlay; invalidating
// it reloads.
class StateContainer;

struct NotificationsNotifier {
    explicit NotificationsNotifier(StateContainer &container);
    static ListConfig listConfig();
    ListFamily<QString, NotificationItem, NotificationTotals> family;
};
ListFamily<QString, NotificationItem, NotificationTotals> &notificationsNotifierProvider();

// The unread banner's text: the count followed by " نوتیفیکیشن جدید", or
// nothing when the count is absent or "0".
QString unreadBanner(const NotificationTotals &totals);

// POST "notifications_read" {"id"}.
QCoro::Task<ActionOutcome> markNotificationRead(QString id);
