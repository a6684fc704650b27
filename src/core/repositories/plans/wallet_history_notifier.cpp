/*
 * Loads the wallet charges through a list that the family's factory builds with its settings,
 * filter and API fetcher. Each answer passes through the parser here, which keeps the entries
 * alone. The container's account callback drops the list when the account changes.
 */
#include "core/repositories/plans/wallet_history_notifier.h"

#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/repositories/plans/plans_account_order.h"
#include "core/state/state_container.h"

namespace {

// The model's `stat` and `totalpage` end here: the page takes just the entries, copied because the
// model is const.
ListPage<WalletHistoryDataModel::Entry> parseWalletHistoryPage(const nlohmann::ordered_json &data) {
    const WalletHistoryDataModel model = WalletHistoryDataModel::fromJson(data);
    ListPage<WalletHistoryDataModel::Entry> page;
    page.items.assign(model.list.begin(), model.list.end());
    return page;
}

} // namespace

ListConfig WalletHistoryNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("wallet_history");
    config.pageSize = pageSize;
    config.merge = MergeRule::ReplaceAtFirstPage;
    config.end = EndRule::OnePageOnly;
    config.overlay = OverlayRule::Show;
    return config;
}

WalletHistoryNotifier::WalletHistoryNotifier(StateContainer &container)
    : _family([](const QString &action) {
          return std::make_unique<WalletHistoryList>(
              listConfig(), QueryParams{{QStringLiteral("action"), action}},
              apiPageFetcher<WalletHistoryDataModel::Entry, std::monostate>(QString::fromLatin1(EndPoints::walletHistory),
                                                                  QStringLiteral("Failed to load wallet history"),
                                                                  &parseWalletHistoryPage));
      }) {
    // The callback captures `this`, so the notifier may not move or be destroyed while the
    // container can still call it.
    container.registerAccountState(PlansAccountOrder::walletHistory, [this] { invalidate(); });
}

WalletHistoryNotifier &walletHistoryNotifierProvider() {
    return StateContainer::instance().obtain<WalletHistoryNotifier>();
}
