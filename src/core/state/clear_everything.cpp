/*
 * Runs both invalidations in order on the container passed in.
 */
#include "core/state/clear_everything.h"

#include "core/state/state_container.h"

void ClearEverything::invalidateAll() {
    _container.jwtTokenProvider().invalidate();
    _container.invalidateAccountState();
}
