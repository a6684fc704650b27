#pragma once

#include "core/state/state_cell.h"

// App-wide state of the home page: the carousel's selected title and the
// genre row's department (0 = movies, 1 = series). Both keep their values
// while the home page is left and shown again.
struct HomeState {
    StateCell<int> selectedSuggestedMoviesItem{0};
    StateCell<int> selectedHomeGenreDepartment{0};
};

StateCell<int> &selectedSuggestedMoviesItemProvider();
StateCell<int> &selectedHomeGenreDepartmentProvider();
