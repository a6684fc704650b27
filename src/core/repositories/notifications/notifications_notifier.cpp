/*
 * Serves the user's notices as lists in a family, one controller per filter text, each fetching
 * through apiPageFetcher and parsePage. The unread count travels with the page as its totals, and
 * unreadBanner makes its text from them. Marking a notice read is a separate post that does not
 * touch the lists.
 */
#include "core/repositories/notifications/notifications_notifier.h"

#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

namespace {
using Page = ListPage<NotificationItem, NotificationTotals>;

// One answer yields both the items and the unread count, so the banner needs no request of its
// own.
Page parsePage(const nlohmann::ordered_json &data) {
    const NotificationsDataModel model = NotificationsDataModel::fromJson(data);
    Page page;
    page.items.assign(model.list.begin(), model.list.end());
    page.totals.newCount = model.newCount;
    return page;
}
} // namespace

ListConfig NotificationsNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("notifications");
    config.pageSize = 25;
    config.merge = MergeRule::Append;
    config.end = EndRule::OnePageOnly;
    config.overlay = OverlayRule::Show;
    return config;
}

NotificationsNotifier::NotificationsNotifier(StateContainer &container)
    : family([](const QString &filter) {
          // The filter text goes out as the "action" parameter. The factory captures nothing,
          // which works because listConfig is static.
          return std::make_unique<ListFamily<QString, NotificationItem, NotificationTotals>::Controller>(
              listConfig(), QueryParams{{QStringLiteral("action"), filter}},
              apiPageFetcher<NotificationItem, NotificationTotals>(QString::fromLatin1(EndPoints::notifications),
                                                                   QStringLiteral("Failed to load notifications"),
                                                                   &parsePage));
      }) {
    // Another account's notices must not show after a sign-in or logout.
    container.registerAccountState(AccountStateOrder::notificationsList, [this] { family.invalidateAll(); });
}

ListFamily<QString, NotificationItem, NotificationTotals> &notificationsNotifierProvider() {
    return StateContainer::instance().obtain<NotificationsNotifier>().family;
}

QString unreadBanner(const NotificationTotals &totals) {
    // An absent, empty or "0" count gives no banner; other text is passed on with its digits
    // unconverted.
    const QString count = totals.newCount.value_or(QString());
    if (count.isEmpty() || count == QLatin1String("0"))
        return {};
    return count + QStringLiteral(" نوتیفیکیشن جدید");
}

// The id is taken by value because the coroutine can suspend after the caller's string is gone.
// Nothing here invalidates the family, so a caller that wants a fresh unread count has to do that
// itself.
QCoro::Task<ActionOutcome> markNotificationRead(QString id) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["id"] = id.toStdString();
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::notificationsRead), std::move(body));
}
