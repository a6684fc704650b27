#pragma once

#include "core/repositories/search/search_data_model.h"
#include "core/state/list_family.h"
#include "core/state/query_params.h"

#include <QCoro/QCoroTask>

// The last page's "found" of a search list.
struct SearchTotals {
    std::optional<qint64> found;
    bool operator==(const SearchTotals &) const = default;
};

using SearchList = ListController<Result, SearchTotals>;

// Every list of titles by criteria: one list per search parameter map (by
// identity, so a screen that changes its filters gets a fresh list from page
// 1 under its new map). Twenty a page, appended, ending at a short page; the
// caller decides about the busy overlay; discarded as soon as no screen
// watches it.
class ComplexSearchNotifier {
public:
    static constexpr int pageSize = 20;
    static ListConfig listConfig();
    // With no fetcher, pages come from the service.
    explicit ComplexSearchNotifier(SearchList::PageFetcher fetcher = {});

    // The list of a parameter map, created (and fetching page 1, with the busy
    // overlay only when asked) on first use.
    SearchList &obtain(const ParamsKey &params, bool overlay = false) { return _family.obtain(params, overlay); }
    SearchList *find(const ParamsKey &params) const { return _family.find(params); }
    // Drops the list of a map, e.g. when its screen changed a filter.
    void invalidate(const ParamsKey &params) { _family.invalidate(params); }
    std::size_t size() const { return _family.size(); }

    // Fetches the current page again (after a failure, the page that failed).
    static QCoro::Task<void> fetchComplexSearch(SearchList &list, bool overlay) {
        return list.fetchData(overlay);
    }
    static QCoro::Task<void> nextPage(SearchList &list, bool overlay) { return list.nextPage(overlay); }

    // The list editor's changes to a user list shown through `list`, with the
    // busy overlay; a refusal or failure changes nothing. Adding
    // ("user_list_add_item") puts the title first in `list`; removing
    // ("user_list_remove_item") takes every result with that id out of it.
    // Each yields whether the service accepted.
    static QCoro::Task<bool> addItem(SearchList &list, Result title, QString listId);
    static QCoro::Task<bool> deleteItem(SearchList &list, QString titleId, QString listId);

private:
    ListFamily<ParamsKey, Result, SearchTotals> _family;
};

// The app-wide search lists.
ComplexSearchNotifier &complexSearchNotifierProvider();

namespace SearchQueries {

// One page of "search" with the parameters as given (normalised), no paging
// keys added. Fails with "Failed to load search data" when the answer has no
// object.
QCoro::Task<SearchDataModel> search(QueryParams params);

// The request body "search" is sent for a parameter map.
nlohmann::ordered_json searchBody(const QueryParams &params);

// One page of a search list from the service.
QCoro::Task<ListPage<Result, SearchTotals>> fetchPage(QueryParams params);

// The parameters after one of the type buttons " همه ", " فیلم ", "سریال"
// (0, 1, 2): "type" becomes "movie" or "series"; "all" removes it, or stores
// it empty when there was none.
QueryParams withTypeChoice(QueryParams params, int choice);

} // namespace SearchQueries
