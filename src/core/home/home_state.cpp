/*
 * Both accessors return references to cells inside the HomeState held by the StateContainer
 * instance, so callers work on shared state.
 */
#include "core/home/home_state.h"

#include "core/state/state_container.h"

StateCell<int> &selectedSuggestedMoviesItemProvider() {
    return StateContainer::instance().obtain<HomeState>().selectedSuggestedMoviesItem;
}

StateCell<int> &selectedHomeGenreDepartmentProvider() {
    return StateContainer::instance().obtain<HomeState>().selectedHomeGenreDepartment;
}
