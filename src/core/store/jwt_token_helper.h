#pragma once

#include "core/store/jwt_local_storage.h"

#include <QCoro/QCoroTask>
#include <QString>

// The session as the rest of the program sees it.
class JwtTokenHelper {
public:
    // True when a user is signed in (a stored empty token counts).
    QCoro::Task<bool> existJwtToken();
    QCoro::Task<QString> getAccessToken();
    QCoro::Task<void> clearJwtTokens();
    // Saves the access token, then the refresh token, each after the previous.
    QCoro::Task<void> saveNewJwtTokens(QString accessToken, QString refreshToken);

private:
    JwtLocalStorage _jwtStorage;
};
