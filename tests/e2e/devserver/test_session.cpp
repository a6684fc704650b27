/*
 * Puts a real session into the process's token store by posting to the login endpoint, and takes
 * it out again. Signing in runs in a fixed order: old tokens cleared, login posted, new tokens and
 * user id stored, and cached state invalidated last, so that whatever is read afresh finds the new
 * session.
 */
#include "test_session.h"

#include "core/api/api_base_core.h"
#include "core/state/clear_everything.h"
#include "core/state/state_container.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

#include <stdexcept>

QCoro::Task<void> signInForTest(QString username, QString password) {
    // As from the sign-in screen: nobody is signed in (a stale token would end
    // in the service's "session ended").
    co_await JwtTokenHelper().clearJwtTokens();
    ApiBaseCore api = co_await ApiBaseCore::create();
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["username"] = username.toStdString();
    body["password"] = password.toStdString();
    body["captcha"] = "4729";
    const nlohmann::ordered_json login = co_await api.postHTTP(QStringLiteral("login"), std::move(body));
    if (!login.is_object() || !login.contains("token") || !login.contains("user_id"))
        throw std::runtime_error("login refused: " + login.dump());
    const QString token = QString::fromStdString(login["token"].get<std::string>());
    // Login answers with a single token, so it fills both token slots.
    co_await JwtTokenHelper().saveNewJwtTokens(token, token);
    // The id may come as text or as a number; "12" and 12 are both stored as the same 64-bit
    // integer.
    const nlohmann::ordered_json &userId = login["user_id"];
    co_await LocalStorageCore().save(QString::fromLatin1(StoreKeys::userID),
                                     userId.is_string() ? std::stoll(userId.get<std::string>()) : userId.get<qint64>());
    // As sign-in does: the previous session's account data goes.
    ClearEverything(StateContainer::instance()).invalidateAll();
}

QCoro::Task<void> signOutForTest() {
    co_await JwtTokenHelper().clearJwtTokens();
    ClearEverything(StateContainer::instance()).invalidateAll();
}
