#pragma once

#include <QCoro/QCoroTask>

// Logout, as the confirmation's "exit" action performs it: remove the session
// tokens, clear the whole store, drop the account state, restart the app.
// Each step waits for the previous; a failing step ends the logout (written
// to the diagnostic output) and is rethrown.
class SessionLogout {
public:
    static QCoro::Task<void> logout();
};
