/*
 * Signs the user out in a fixed order: stored data goes first, then the account state in memory,
 * then the app restarts.
 */
#include "core/state/session_logout.h"

#include "core/state/app_restart.h"
#include "core/state/clear_everything.h"
#include "core/state/state_container.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"

#include <QDebug>

QCoro::Task<void> SessionLogout::logout() {
    try {
        JwtTokenHelper tokens;
        co_await tokens.clearJwtTokens();
        LocalStorageCore store;
        co_await store.clear();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error" << e.what();
        throw;
    }
    // Runs only once the emptied store is on disk, so state that reloads after this finds no old
    // session.
    ClearEverything(StateContainer::instance()).invalidateAll();
    AppRestart::restart();
}
