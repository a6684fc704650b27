#pragma once

#include "core/state/query.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// Owns the app-wide state (state cells, queries, list controllers) for the
// whole process. It is not part of the view tree, so it survives the app
// restart; state is dropped only by invalidation.
class StateContainer {
public:
    StateContainer();
    StateContainer(const StateContainer &) = delete;
    StateContainer &operator=(const StateContainer &) = delete;
    ~StateContainer();

    // The container of this process.
    static StateContainer &instance();

    // Whether a session token is stored; read once, kept until invalidated.
    Query<bool> &jwtTokenProvider() { return *_jwtTokenProvider; }

    // App-wide state of type T, created on first use (with the container
    // when T takes one) and kept for the container's life.
    template <typename T> T &obtain() {
        const std::type_index type(typeid(T));
        auto found = _states.find(type);
        if (found == _states.end()) {
            std::shared_ptr<void> state;
            if constexpr (std::is_constructible_v<T, StateContainer &>)
                state = std::make_shared<T>(*this);
            else
                state = std::make_shared<T>();
            found = _states.emplace(type, std::move(state)).first;
        }
        return *static_cast<T *>(found->second.get());
    }

    // Puts `state` in place of the app-wide state of type T, e.g. a list
    // controller with a page source of its own in a benchmark.
    template <typename T> T &install(std::shared_ptr<T> state) {
        T &installed = *state;
        _states[std::type_index(typeid(T))] = std::move(state);
        return installed;
    }

    // Account data that sign-in and logout must drop. Invalidators run in
    // ascending `order` (registration order among equals); see AccountStateOrder.
    void registerAccountState(int order, std::function<void()> invalidate);
    void invalidateAccountState();

private:
    struct AccountState {
        int order;
        std::function<void()> invalidate;
    };
    std::unique_ptr<Query<bool>> _jwtTokenProvider;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _states;
    std::vector<AccountState> _accountStates;
};

// Order in which the account data is invalidated after the token query.
namespace AccountStateOrder {
inline constexpr int dashboard = 10;
inline constexpr int ticketList = 20;
inline constexpr int watchHistoryList = 30;
inline constexpr int watchHistoryQuery = 40;
inline constexpr int notificationsList = 50;
inline constexpr int playerSettings = 60;
inline constexpr int startUpRecord = 70;
} // namespace AccountStateOrder
