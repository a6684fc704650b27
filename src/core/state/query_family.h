#pragma once

#include "core/state/query.h"
#include "core/state/query_params.h"

#include <map>

// Queries of one kind, one per key. Text keys are shared by value; a
// `ParamsKey` compares by the identity of the map it points to.
template <typename Key, typename T> class QueryFamily {
public:
    using Fetcher = std::function<QCoro::Task<T>(Key)>;

    explicit QueryFamily(Fetcher fetcher, QueryOptions options = {})
        : _fetcher(std::move(fetcher)), _options(options) {}
    QueryFamily(const QueryFamily &) = delete;
    QueryFamily &operator=(const QueryFamily &) = delete;

    // The query of the key, created on first use.
    Query<T> &get(const Key &key) {
        auto found = _queries.find(key);
        if (found != _queries.end())
            return *found->second;
        Fetcher fetcher = _fetcher;
        auto query = std::make_unique<Query<T>>([fetcher, key]() { return fetcher(key); }, _options);
        Query<T> &ref = *query;
        if (_options.autoDispose)
            ref.setDisposeHandler([this, key]() { _queries.erase(key); });
        _queries.emplace(key, std::move(query));
        return ref;
    }

    Query<T> *find(const Key &key) const {
        auto found = _queries.find(key);
        return found == _queries.end() ? nullptr : found->second.get();
    }

    void invalidate(const Key &key) {
        if (Query<T> *query = find(key))
            query->invalidate();
    }

    void invalidateAll() {
        for (auto &entry : _queries)
            entry.second->invalidate();
    }

    std::size_t size() const { return _queries.size(); }

private:
    Fetcher _fetcher;
    QueryOptions _options;
    std::map<Key, std::unique_ptr<Query<T>>> _queries;
};
