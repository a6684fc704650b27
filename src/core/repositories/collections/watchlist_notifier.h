#pragma once

#include "core/repositories/collections/list_actions.h"
#include "core/repositories/collections/user_marks_data_model.h"
#include "core/state/list_family.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

class StateContainer;

using WatchlistList = ListController<Result>;

// The private watchlist ("user_marks"), one list per parameter map (by
// content), 20 a page, appended, ending at a short page, with the busy
// overlay. Each lives until sign-in or logout, or until the watch list
// changed elsewhere (a title marked or unmarked on its page, a removal that
// failed): then the screen that opens next reads it again.
class WatchlistNotifier {
public:
    static constexpr int pageSize = 20;
    static ListConfig listConfig();

    explicit WatchlistNotifier(StateContainer &container);
    // Tests: pages and actions from elsewhere.
    WatchlistNotifier(WatchlistList::PageFetcher fetcher, ListActionPoster poster);

    WatchlistList &obtain(const QueryParams &params) { return _family.obtain(keyOf(params)); }
    WatchlistList *find(const QueryParams &params) const { return _family.find(keyOf(params)); }
    void invalidateAll() { _family.invalidateAll(); }
    // The kept lists may differ from the service's now.
    void noteChanged() { _changed = true; }
    // Drops every kept list when the watch list changed since; yields
    // whether it did (a screen being opened then follows a fresh list).
    bool dropIfChanged();
    std::size_t size() const { return _family.size(); }

    static QCoro::Task<void> fetchWatchlist(WatchlistList &list) { return list.fetchData(); }
    static QCoro::Task<void> nextPage(WatchlistList &list) { return list.nextPage(); }

    // Takes a title off the watchlist ("mark" with "id"). Accepted: every
    // entry whose id is `id` leaves the list and true is given. Otherwise the
    // list shows its failure.
    QCoro::Task<bool> deleteItem(WatchlistList &list, QString id);

    // The key of a parameter map: equal maps share one list.
    static QString keyOf(const QueryParams &params);
    static QueryParams paramsOf(const QString &key);

private:
    ListFamily<QString, Result> _family;
    ListActionPoster _poster;
    bool _changed = false;
    std::unique_ptr<QObject> _context = std::make_unique<QObject>();
};

WatchlistNotifier &watchlistNotifierProvider();
