#pragma once

#include "core/repositories/plans/wallet_history_data_model.h"
#include "core/state/list_family.h"

class StateContainer;

using WalletHistoryList = ListController<WalletHistoryDataModel::Entry>;

// The account's wallet charges, app-wide: one page ("page" "1",
// "per_page" "25") asked for once, when first used, with the busy overlay.
// They belong to the signed-in account, so sign-in and logout drop them
// (the next use asks again) instead of showing one account's payments to
// the next.
class WalletHistoryNotifier {
public:
    static constexpr int pageSize = 25;
    static ListConfig listConfig();
    explicit WalletHistoryNotifier(StateContainer &container);

    WalletHistoryList &obtain() { return _family.obtain(QString()); }
    // The list when it exists (it is gone after an invalidation until the next use).
    WalletHistoryList *find() const { return _family.find(QString()); }
    void invalidate() { _family.invalidate(QString()); }

private:
    ListFamily<QString, WalletHistoryDataModel::Entry> _family;
};

WalletHistoryNotifier &walletHistoryNotifierProvider();
