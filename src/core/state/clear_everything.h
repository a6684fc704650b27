#pragma once

class StateContainer;

// Drops the signed-in state and the account data after sign-in and logout:
// the token query first, then every registered account query and list.
class ClearEverything {
public:
    explicit ClearEverything(StateContainer &container) : _container(container) {}
    void invalidateAll();

private:
    StateContainer &_container;
};
