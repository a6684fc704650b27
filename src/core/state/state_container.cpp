/*
 * Builds the process-wide state container, whose token query asks the stored session through
 * JwtTokenHelper, and keeps the account invalidators sorted so that they run front to back.
 */
#include "core/state/state_container.h"

#include "core/store/jwt_token_helper.h"

#include <algorithm>

namespace {
QCoro::Task<bool> readTokenPresence() {
    JwtTokenHelper helper;
    co_return co_await helper.existJwtToken();
}
} // namespace

StateContainer::StateContainer() : _jwtTokenProvider(std::make_unique<Query<bool>>(&readTokenPresence)) {}

StateContainer::~StateContainer() = default;

StateContainer &StateContainer::instance() {
    // Allocated and not deleted, so no destructor runs at process exit while other objects may
    // still refer to the state.
    static StateContainer *container = new StateContainer();
    return *container;
}

void StateContainer::registerAccountState(int order, std::function<void()> invalidate) {
    const auto at =
        std::upper_bound(_accountStates.begin(), _accountStates.end(), order,
                         [](int value, const AccountState &state) { return value < state.order; });
    _accountStates.insert(at, AccountState{order, std::move(invalidate)});
}

void StateContainer::invalidateAccountState() {
    // Copy: an invalidator may register further state.
    const auto states = _accountStates;
    for (const AccountState &state : states)
        state.invalidate();
}
