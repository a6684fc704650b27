#include "core/account/sign_in_service.h"

#include "core/api/api_base_core.h"
#include "core/models/json_reader.h"
#include "core/state/clear_everything.h"
#include "core/state/state_container.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

#include <QDebug>

namespace {

// A value of the envelope as text, whatever JSON type it came as.
QString textOf(const nlohmann::ordered_json &data, const char *key, const QString &fallback) {
    const auto found = data.find(key);
    if (found == data.end() || found->is_null())
        return fallback;
    return JsonReader::anyToText(*found);
}

} // namespace

namespace SignInService {

QCoro::Task<SignInOutcome> submit(QString endPoint, nlohmann::ordered_json body) {
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data = co_await api.postHTTP(endPoint, std::move(body));
    SignInOutcome outcome;
    if (!data.is_object())
        co_return outcome;
    if (data.value("stat", nlohmann::ordered_json()) == "ok") {
        const bool complete =
            co_await completeData(textOf(data, "user_id", QStringLiteral("0")), textOf(data, "token", QString()));
        outcome.kind = complete ? SignInOutcome::Kind::SignedIn : SignInOutcome::Kind::Incomplete;
        co_return outcome;
    }
    outcome.kind = SignInOutcome::Kind::Refused;
    outcome.message = textOf(data, "error_message", QString());
    co_return outcome;
}

QCoro::Task<bool> completeData(QString userId, QString token) {
    LocalStorageCore store;
    co_await store.clear();
    bool whole = false;
    const qlonglong id = userId.trimmed().toLongLong(&whole);
    if (!whole) {
        qDebug().noquote() << "Sign-in answer without a usable user id";
        co_return false;
    }
    co_await store.save(QString::fromLatin1(StoreKeys::userID), id);
    co_await JwtTokenHelper().saveNewJwtTokens(token, token);
    ClearEverything(StateContainer::instance()).invalidateAll();
    co_return true;
}

} // namespace SignInService
