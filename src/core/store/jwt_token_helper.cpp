#include "core/store/jwt_token_helper.h"

// JwtLocalStorage is stateless; each coroutine works on its own copy so that
// nothing touches `this` after a suspension.

QCoro::Task<bool> JwtTokenHelper::existJwtToken() {
    JwtLocalStorage storage = _jwtStorage;
    co_return co_await storage.existJwtToken();
}

QCoro::Task<QString> JwtTokenHelper::getAccessToken() {
    JwtLocalStorage storage = _jwtStorage;
    co_return co_await storage.getAccessToken();
}

QCoro::Task<void> JwtTokenHelper::clearJwtTokens() {
    JwtLocalStorage storage = _jwtStorage;
    co_await storage.clearJwtTokens();
}

QCoro::Task<void> JwtTokenHelper::saveNewJwtTokens(QString accessToken, QString refreshToken) {
    JwtLocalStorage storage = _jwtStorage;
    co_await storage.saveAccessToken(accessToken);
    co_await storage.saveRefreshToken(refreshToken);
}
