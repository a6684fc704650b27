#pragma once

#include "core/state/list_controller.h"

#include <QtGlobal>
#include <optional>

// What the last page of a list without a stated end rule said about the end:
// the service's "totalpage" and how many entries that page held.
struct ListPageTotals {
    std::optional<qint64> totalpage;
    int pageCount = 0;
    bool operator==(const ListPageTotals &) const = default;
};

// Whether such a list has reached its end: its last page came back empty or
// was the last page the service announced. A failed page is asked for again.
template <typename Item> bool listEnded(const ListController<Item, ListPageTotals> &list) {
    if (list.state() != LoadState::Ready)
        return false;
    const ListPageTotals &totals = list.record().totals;
    return totals.pageCount == 0 || (totals.totalpage && list.page() >= *totals.totalpage);
}
