/*
 * Loads the purchase history through a list created by the family's factory, and ties that list to
 * the account. An answer is read into the data model and then reduced to its entries. Sign-in and
 * logout reach the list through the callback registered with the container.
 */
#include "core/repositories/plans/subscription_history_notifier.h"

#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/repositories/plans/plans_account_order.h"
#include "core/state/state_container.h"

namespace {

// Only the entries go on. `stat` and `totalpage` are read but not carried into the page, whose
// list type has no totals record.
ListPage<SubscriptionHistoryDataModel::Entry> parseSubscriptionHistoryPage(const nlohmann::ordered_json &data) {
    const SubscriptionHistoryDataModel model = SubscriptionHistoryDataModel::fromJson(data);
    ListPage<SubscriptionHistoryDataModel::Entry> page;
    page.items.assign(model.list.begin(), model.list.end());
    return page;
}

} // namespace

ListConfig SubscriptionHistoryNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("subscription_history");
    config.pageSize = pageSize;
    config.merge = MergeRule::ReplaceAtFirstPage;
    config.end = EndRule::OnePageOnly;
    config.overlay = OverlayRule::Show;
    return config;
}

SubscriptionHistoryNotifier::SubscriptionHistoryNotifier(StateContainer &container)
    : _family([](const QString &action) {
          return std::make_unique<SubscriptionHistoryList>(
              listConfig(), QueryParams{{QStringLiteral("action"), action}},
              apiPageFetcher<SubscriptionHistoryDataModel::Entry, std::monostate>(QString::fromLatin1(EndPoints::subscriptionHistory),
                                                                  QStringLiteral("Failed to load subscription history"),
                                                                  &parseSubscriptionHistoryPage));
      }) {
    // The callback keeps a pointer to this object, so the notifier must stay at its address for as
    // long as the container can run it. Its order of 70 places it just before the wallet history's
    // 71.
    container.registerAccountState(PlansAccountOrder::subscriptionHistory, [this] { invalidate(); });
}

SubscriptionHistoryNotifier &subscriptionHistoryNotifierProvider() {
    return StateContainer::instance().obtain<SubscriptionHistoryNotifier>();
}
