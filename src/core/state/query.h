#pragma once

#include "core/state/async_event.h"
#include "core/state/load_state.h"
#include "core/state/state_notifier.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

// Message of a failure held by a query or list, for diagnostics and for the
// screens that show it.
inline QString failureMessage(const std::exception_ptr &error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

// The failure of a query or list that has no exception type of its own
// (for example "JWT token does not exist or is invalid.").
class QueryFailure : public std::runtime_error {
public:
    explicit QueryFailure(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct QueryOptions {
    // Drop the value (or, in a family, the whole query) when the last watcher leaves.
    bool autoDispose = false;
};

// One asynchronous value: fetched once, on first watch or read, and kept until
// `invalidate`. While it loads, every reader waits for the same fetch; an
// answer that arrives after an invalidation is dropped.
template <typename T> class Query {
public:
    using Fetcher = std::function<QCoro::Task<T>()>;

    // Keeps the query fetched (and, with auto-dispose, alive) while held.
    class Watch {
    public:
        Watch() = default;
        Watch(const Watch &) = delete;
        Watch &operator=(const Watch &) = delete;
        Watch(Watch &&other) noexcept : _query(std::exchange(other._query, nullptr)), _alive(other._alive) {}
        Watch &operator=(Watch &&other) noexcept {
            if (this != &other) {
                release();
                _query = std::exchange(other._query, nullptr);
                _alive = other._alive;
            }
            return *this;
        }
        ~Watch() { release(); }

        void release() {
            Query *query = std::exchange(_query, nullptr);
            if (query && _alive)
                query->unwatch();
        }
        bool active() const { return _query && _alive; }

    private:
        friend class Query;
        explicit Watch(Query *query) : _query(query), _alive(query->_notifier.get()) {}
        Query *_query = nullptr;
        QPointer<StateNotifier> _alive;
    };

    explicit Query(Fetcher fetcher, QueryOptions options = {})
        : _fetcher(std::move(fetcher)), _options(options), _notifier(std::make_unique<StateNotifier>()),
          _completion(std::make_shared<AsyncEvent>()) {}
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    ~Query() {
        _notifier.reset(); // readers woken below see the query is gone
        _completion->fire();
    }

    LoadState state() const { return _state; }
    const std::optional<T> &value() const { return _value; }
    std::exception_ptr error() const { return _error; }
    QString errorMessage() const { return failureMessage(_error); }
    // Whether a fetch was started since creation or the last invalidation.
    bool started() const { return _started; }
    int watcherCount() const { return _watchers; }
    // Number of fetches started so far (diagnostics and tests).
    int fetchCount() const { return _fetches; }
    StateNotifier *notifier() const { return _notifier.get(); }

    // Called (as the query's last action) when the last watcher of an
    // auto-disposing query leaves; a family uses it to discard the query.
    void setDisposeHandler(std::function<void()> handler) { _disposeHandler = std::move(handler); }

    Watch watch() {
        ++_watchers;
        Watch handle(this);
        ensureStarted();
        return handle;
    }

    // The value, fetching it when needed; throws the fetch's failure.
    QCoro::Task<T> read() {
        QPointer<StateNotifier> alive = _notifier.get();
        for (;;) {
            if (!alive)
                throw QueryFailure(QStringLiteral("The query was disposed while it was read"));
            ensureStarted();
            if (_state == LoadState::Ready)
                co_return T(*_value); // a copy: QCoro 0.8 moves from a returned lvalue
            if (_state == LoadState::Failed)
                std::rethrow_exception(_error);
            std::shared_ptr<AsyncEvent> completion = _completion;
            co_await *completion;
        }
    }

    // Drops the value; watchers get a fresh fetch at once, others on next use.
    void invalidate() {
        ++_generation;
        _started = false;
        _value.reset();
        _error = nullptr;
        _state = LoadState::Loading;
        std::shared_ptr<AsyncEvent> dropped = std::exchange(_completion, std::make_shared<AsyncEvent>());
        if (_watchers > 0)
            startFetch();
        else
            _notifier->notify();
        // Readers of the dropped fetch go round again (last: they may start the next fetch).
        dropped->fire();
    }

private:
    void ensureStarted() {
        if (!_started)
            startFetch();
    }

    void startFetch() {
        _started = true;
        ++_fetches;
        const quint64 generation = ++_generation;
        _state = LoadState::Loading;
        _value.reset();
        _error = nullptr;
        _notifier->notify();
        runFetch(generation, _fetcher, _completion);
    }

    QCoro::Task<void> runFetch(quint64 generation, Fetcher fetcher, std::shared_ptr<AsyncEvent> completion) {
        QPointer<StateNotifier> alive = _notifier.get();
        std::optional<T> result;
        std::exception_ptr failure;
        try {
            result = co_await fetcher();
        } catch (...) {
            failure = std::current_exception();
        }
        if (alive && generation == _generation) {
            if (failure) {
                _error = failure;
                _state = LoadState::Failed;
            } else {
                _value = std::move(result);
                _state = LoadState::Ready;
            }
            _notifier->notify();
        }
        completion->fire();
    }

    void unwatch() {
        if (--_watchers > 0 || !_options.autoDispose)
            return;
        if (_disposeHandler) {
            auto handler = _disposeHandler;
            handler(); // may destroy this query: nothing may follow
            return;
        }
        ++_generation;
        _started = false;
        _value.reset();
        _error = nullptr;
        _state = LoadState::Loading;
        _notifier->notify();
    }

    Fetcher _fetcher;
    QueryOptions _options;
    std::unique_ptr<StateNotifier> _notifier;
    std::shared_ptr<AsyncEvent> _completion;
    std::function<void()> _disposeHandler;
    LoadState _state = LoadState::Loading;
    std::optional<T> _value;
    std::exception_ptr _error;
    bool _started = false;
    int _watchers = 0;
    int _fetches = 0;
    quint64 _generation = 0;
};
