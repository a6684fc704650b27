/*
 * Maps the two session tokens to fixed keys of the local store and saves them as JSON strings.
 * Whether a session exists is decided by the access token alone.
 */
#include "core/store/jwt_local_storage.h"

#include "core/store/store_keys.h"

// The store is stateless, so each coroutine works on its own copy and never
// touches `this` after a suspension.

QCoro::Task<void> JwtLocalStorage::saveAccessToken(QString token) {
    LocalStorageCore storage = _storage;
    co_await storage.save(QString::fromLatin1(StoreKeys::accessTokenKey), token.toStdString());
}

QCoro::Task<void> JwtLocalStorage::saveRefreshToken(QString token) {
    LocalStorageCore storage = _storage;
    co_await storage.save(QString::fromLatin1(StoreKeys::refreshTokenKey), token.toStdString());
}

QCoro::Task<QString> JwtLocalStorage::getAccessToken() {
    LocalStorageCore storage = _storage;
    const nlohmann::ordered_json value =
        co_await storage.read(QString::fromLatin1(StoreKeys::accessTokenKey));
    // An absent or unreadable token arrives as JSON null; checking the type first turns it into an
    // empty string, where get<std::string>() would throw.
    if (!value.is_string())
        co_return QString();
    co_return QString::fromStdString(value.get<std::string>());
}

QCoro::Task<bool> JwtLocalStorage::existJwtToken() {
    LocalStorageCore storage = _storage;
    co_return co_await storage.exist(QString::fromLatin1(StoreKeys::accessTokenKey));
}

QCoro::Task<void> JwtLocalStorage::clearJwtTokens() {
    LocalStorageCore storage = _storage;
    // The access token goes first: from then on existJwtToken reports no session, even if removing
    // the refresh token fails.
    co_await storage.remove(QString::fromLatin1(StoreKeys::accessTokenKey));
    co_await storage.remove(QString::fromLatin1(StoreKeys::refreshTokenKey));
}
