#pragma once

#include "core/store/local_storage_core.h"

#include <QCoro/QCoroTask>
#include <QString>

// The session tokens in the local store.
class JwtLocalStorage {
public:
    QCoro::Task<void> saveAccessToken(QString token);
    QCoro::Task<void> saveRefreshToken(QString token);
    // The stored access token as text; empty when none is stored.
    QCoro::Task<QString> getAccessToken();
    // Whether an access token is stored (an empty one counts); the refresh
    // token plays no part.
    QCoro::Task<bool> existJwtToken();
    // Removes the access token, then the refresh token.
    QCoro::Task<void> clearJwtTokens();

private:
    LocalStorageCore _storage;
};
