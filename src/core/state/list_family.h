#pragma once

#include "core/state/list_controller.h"

#include <map>
#include <memory>

// List controllers of one kind, one per key. A controller is created on first
// use and fetches page 1 at once; invalidation discards it, so the next use
// starts afresh. Lists configured to auto-dispose are discarded as soon as
// their last watcher leaves.
template <typename Key, typename Item, typename Totals = std::monostate> class ListFamily {
public:
    using Controller = ListController<Item, Totals>;
    using Factory = std::function<std::unique_ptr<Controller>(const Key &key)>;

    explicit ListFamily(Factory factory) : _factory(std::move(factory)) {}
    ListFamily(const ListFamily &) = delete;
    ListFamily &operator=(const ListFamily &) = delete;

    Controller &obtain(const Key &key, bool overlayRequested = false) {
        auto found = _lists.find(key);
        if (found != _lists.end())
            return *found->second;
        auto list = _factory(key);
        Controller &ref = *list;
        if (ref.config().autoDispose)
            ref.setDisposeHandler([this, key]() { _lists.erase(key); });
        _lists.emplace(key, std::move(list));
        ref.fetchData(overlayRequested);
        return ref;
    }

    Controller *find(const Key &key) const {
        auto found = _lists.find(key);
        return found == _lists.end() ? nullptr : found->second.get();
    }

    void invalidate(const Key &key) { _lists.erase(key); }
    void invalidateAll() { _lists.clear(); }
    std::size_t size() const { return _lists.size(); }

private:
    Factory _factory;
    std::map<Key, std::unique_ptr<Controller>> _lists;
};
