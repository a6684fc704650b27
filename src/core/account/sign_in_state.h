#pragma once

#include "core/state/state_cell.h"

// The sign-in screen's app-wide cells: they keep their values when the screen
// is closed and opened again.
struct SignInState {
    StateCell<int> selectedSignInPage{0}; // 0 sign-in, 1 registration
    StateCell<int> selectedGender{0};     // 0 man, 1 woman
};

StateCell<int> &selectedSignInPageProvider();
StateCell<int> &selectedGenderProvider();
