/*
 * Gives access to two cells of the one SignInState held by the shared StateContainer.
 */
#include "core/account/sign_in_state.h"

#include "core/state/state_container.h"

StateCell<int> &selectedSignInPageProvider() {
    return StateContainer::instance().obtain<SignInState>().selectedSignInPage;
}
StateCell<int> &selectedGenderProvider() { return StateContainer::instance().obtain<SignInState>().selectedGender; }
