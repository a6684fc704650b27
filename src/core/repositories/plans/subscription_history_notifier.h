#pragma once

#include "core/repositories/plans/subscription_history_data_model.h"
#include "core/state/list_family.h"

class StateContainer;

using SubscriptionHistoryList = ListController<SubscriptionHistoryDataModel::Entry>;

// The account's subscription purchases, app-wide: one page ("page" "1",
// "per_page" "25") asked for once, when first used, with the busy overlay.
// They belong to the signed-in account, so sign-in and logout drop them
// (the next use asks again) instead of showing one account's payments to
// the next.
class SubscriptionHistoryNotifier {
public:
    static constexpr int pageSize = 25;
    static ListConfig listConfig();
    explicit SubscriptionHistoryNotifier(StateContainer &container);

    SubscriptionHistoryList &obtain() { return _family.obtain(QString()); }
    // The list when it exists (it is gone after an invalidation until the next use).
    SubscriptionHistoryList *find() const { return _family.find(QString()); }
    void invalidate() { _family.invalidate(QString()); }

private:
    ListFamily<QString, SubscriptionHistoryDataModel::Entry> _family;
};

SubscriptionHistoryNotifier &subscriptionHistoryNotifierProvider();
