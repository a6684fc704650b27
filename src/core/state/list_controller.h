#pragma once

#include "core/state/busy_indicator.h"
#include "core/state/list_config.h"
#include "core/state/list_tail.h"
#include "core/state/load_state.h"
#include "core/state/query.h"
#include "core/state/query_params.h"
#include "core/state/state_notifier.h"

#include <QPointer>

#include <variant>
#include <vector>

// One page as the page query returns it, and the record a list shows: every
// item so far plus the totals of the last page where the list kind has them.
template <typename Item, typename Totals = std::monostate> struct ListPage {
    std::vector<Item> items;
    Totals totals{};
};

// The paged list pattern, written once and configured per list kind: page
// counter, items, busy flag (re-entrant requests are dropped, not queued) and
// load state. A failed fetch keeps the items and the page. A later page that
// fails is asked for once more at once; when that fails too the list waits
// for `retry` (the user's). Reaching the end after a failure asks for
// nothing, so a grid at its bottom never floods a failing service.
template <typename Item, typename Totals = std::monostate> class ListController {
public:
    using Page = ListPage<Item, Totals>;
    using PageFetcher = std::function<QCoro::Task<Page>(QueryParams params)>;

    class Watch {
    public:
        Watch() = default;
        Watch(const Watch &) = delete;
        Watch &operator=(const Watch &) = delete;
        Watch(Watch &&other) noexcept : _list(std::exchange(other._list, nullptr)), _alive(other._alive) {}
        Watch &operator=(Watch &&other) noexcept {
            if (this != &other) {
                release();
                _list = std::exchange(other._list, nullptr);
                _alive = other._alive;
            }
            return *this;
        }
        ~Watch() { release(); }
        void release() {
            ListController *list = std::exchange(_list, nullptr);
            if (list && _alive)
                list->unwatch();
        }

    private:
        friend class ListController;
        explicit Watch(ListController *list) : _list(list), _alive(list->_notifier.get()) {}
        ListController *_list = nullptr;
        QPointer<StateNotifier> _alive;
    };

    // `ownKeys` are the list's own request keys (its fixed key among them).
    ListController(ListConfig config, QueryParams ownKeys, PageFetcher fetcher)
        : _config(std::move(config)), _ownKeys(std::move(ownKeys)), _fetcher(std::move(fetcher)),
          _notifier(std::make_unique<StateNotifier>()) {}
    ListController(const ListController &) = delete;
    ListController &operator=(const ListController &) = delete;

    const ListConfig &config() const { return _config; }
    int page() const { return _page; }
    const std::vector<Item> &items() const { return _record.items; }
    const Page &record() const { return _record; }
    bool busy() const { return _busy; }
    bool hasMore() const { return _hasMore; }
    LoadState state() const { return _state; }
    std::exception_ptr error() const { return _error; }
    // A later page failed twice: only `retry` or `refresh` asks again.
    bool awaitsRetry() const { return _awaitsRetry; }
    // The last fetch failed: `retry` asks for its page again.
    bool pageFailed() const { return _pageFailed; }
    // What closes a grid of the items.
    ListTail tail() const {
        if (_record.items.empty())
            return ListTail::None;
        if (_busy)
            return ListTail::Loading;
        return _awaitsRetry ? ListTail::Retry : ListTail::None;
    }
    QString errorMessage() const { return failureMessage(_error); }
    StateNotifier *notifier() const { return _notifier.get(); }

    // `overlayRequested` matters only for lists whose caller decides.
    QCoro::Task<void> fetchData(bool overlayRequested = false) {
        if (_busy || _awaitsRetry || (stopsAtEnd() && !_hasMore))
            co_return;
        _busy = true;
        const bool overlay = _config.overlay == OverlayRule::Show ||
                             (_config.overlay == OverlayRule::CallerDecides && overlayRequested);
        if (overlay)
            BusyIndicator::instance().show();
        const int page = _config.end == EndRule::OnePageOnly ? 1 : _page;
        if (_config.merge == MergeRule::RestartAtFirstPage && page == 1) {
            _state = LoadState::Loading;
            _record.items.clear();
        }
        _notifier->notify();

        QueryParams params = _ownKeys;
        params.insert(QStringLiteral("page"), QString::number(page));
        if (_config.pageSize)
            params.insert(QStringLiteral("per_page"), QString::number(*_config.pageSize));

        QPointer<StateNotifier> alive = _notifier.get();
        PageFetcher fetcher = _fetcher;
        auto signedIn = _config.signedIn;
        std::optional<Page> fetched;
        std::exception_ptr failure;
        // A later page gets one more try of its own; page 1 shows its failure.
        const int tries = page > 1 ? 2 : 1;
        for (int attempt = 0; attempt < tries && !fetched; ++attempt) {
            if (attempt > 0 && !alive)
                break;
            failure = nullptr;
            try {
                if (signedIn && !co_await signedIn())
                    throw QueryFailure(QStringLiteral("JWT token does not exist or is invalid."));
                fetched = co_await fetcher(params);
            } catch (...) {
                failure = std::current_exception();
            }
        }

        if (overlay)
            BusyIndicator::instance().dismiss();
        if (!alive) // discarded while the page was on its way
            co_return;
        if (failure) {
            _state = LoadState::Failed;
            _error = failure;
            _pageFailed = true;
            _awaitsRetry = page > 1;
        } else {
            merge(page, std::move(*fetched));
            _state = LoadState::Ready;
            _error = nullptr;
            _pageFailed = false;
        }
        _busy = false;
        _notifier->notify();
    }

    // Moves to the following page and fetches it (the grid reached its end).
    // After a failed fetch it asks for nothing: the page that failed is asked
    // for again by `retry` (or `fetchData`), never skipped.
    QCoro::Task<void> nextPage(bool overlayRequested = false) {
        if (_busy || _pageFailed || _config.end == EndRule::OnePageOnly || (stopsAtEnd() && !_hasMore))
            co_return;
        ++_page;
        co_await fetchData(overlayRequested);
    }

    // The user asks again for the page that failed.
    QCoro::Task<void> retry(bool overlayRequested = false) {
        if (_busy || !_pageFailed)
            co_return;
        _awaitsRetry = false;
        co_await fetchData(overlayRequested);
    }

    // The user asks for more (a "more" button): the page that failed, else
    // the next one.
    QCoro::Task<void> more(bool overlayRequested = false) {
        if (_pageFailed)
            return retry(overlayRequested);
        return nextPage(overlayRequested);
    }

    // Starts again at page 1 (the items are replaced or kept per merge rule).
    QCoro::Task<void> refresh(bool overlayRequested = false) {
        if (_busy)
            co_return;
        _page = 1;
        _hasMore = true;
        _pageFailed = false;
        _awaitsRetry = false;
        co_await fetchData(overlayRequested);
    }

    // Changes that do not come from a fetch (an editor adds or removes an
    // item, or shows a failure of its own): the record changes in place and
    // the watchers are told, without asking the service again.
    void addItem(Item item, bool atFront = false) {
        if (atFront)
            _record.items.insert(_record.items.begin(), std::move(item));
        else
            _record.items.push_back(std::move(item));
        if (_state == LoadState::Loading && !_busy)
            _state = LoadState::Ready;
        _notifier->notify();
    }
    // Removes every item the predicate picks; returns how many went.
    template <typename Predicate> int removeItems(Predicate predicate) {
        const auto before = _record.items.size();
        std::erase_if(_record.items, predicate);
        const int removed = int(before - _record.items.size());
        if (removed > 0)
            _notifier->notify();
        return removed;
    }
    // Shows a failure without losing the items or the page.
    void fail(std::exception_ptr error) {
        _state = LoadState::Failed;
        _error = std::move(error);
        _notifier->notify();
    }

    Watch watch() {
        ++_watchers;
        return Watch(this);
    }
    int watcherCount() const { return _watchers; }
    void setDisposeHandler(std::function<void()> handler) { _disposeHandler = std::move(handler); }

private:
    bool stopsAtEnd() const {
        return _config.end == EndRule::StopAtShortPage || _config.end == EndRule::StopAtEmptyPage;
    }

    void merge(int page, Page fetched) {
        const auto count = static_cast<int>(fetched.items.size());
        const bool replace = _config.end == EndRule::OnePageOnly ||
                             (page == 1 && (_config.merge == MergeRule::RestartAtFirstPage ||
                                            _config.merge == MergeRule::ReplaceAtFirstPage));
        if (replace) {
            _record.items = std::move(fetched.items);
        } else {
            _record.items.insert(_record.items.end(), std::make_move_iterator(fetched.items.begin()),
                                 std::make_move_iterator(fetched.items.end()));
        }
        _record.totals = std::move(fetched.totals);
        if ((_config.end == EndRule::StopAtShortPage || _config.marksShortPage) && _config.pageSize &&
            count < *_config.pageSize)
            _hasMore = false;
        if (_config.end == EndRule::StopAtEmptyPage && count == 0)
            _hasMore = false;
    }

    void unwatch() {
        if (--_watchers > 0 || !_config.autoDispose || !_disposeHandler)
            return;
        auto handler = _disposeHandler;
        handler(); // may destroy this controller: nothing may follow
    }

    ListConfig _config;
    QueryParams _ownKeys;
    PageFetcher _fetcher;
    std::unique_ptr<StateNotifier> _notifier;
    std::function<void()> _disposeHandler;
    int _page = 1;
    Page _record;
    bool _busy = false;
    bool _hasMore = true;
    bool _pageFailed = false;
    bool _awaitsRetry = false;
    LoadState _state = LoadState::Loading;
    std::exception_ptr _error;
    int _watchers = 0;
};
