/*
 * Carries an attempt to sign in from the request to a stored session. submit posts the body, sorts
 * the answer into an outcome and hands a successful one to completeData, which replaces the
 * contents of the local store and has the cached account data read again.
 */
#include "core/account/sign_in_service.h"

#include "core/api/service_action.h"
#include "core/state/clear_everything.h"
#include "core/state/state_container.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

#include <QDebug>
#include <QList>
#include <utility>

namespace SignInService {

QCoro::Task<SignInOutcome> submit(QString endPoint, nlohmann::ordered_json body, std::function<bool()> stillWanted) {
    const ActionOutcome action = co_await ServiceAction::post(std::move(endPoint), std::move(body));
    SignInOutcome outcome;
    // Asked before anything is written, since completeData wipes the store as its first change.
    if (stillWanted && !stillWanted()) {
        outcome.kind = SignInOutcome::Kind::Abandoned;
        co_return outcome;
    }
    if (action.kind == ActionOutcome::Kind::Refused) {
        outcome.kind = SignInOutcome::Kind::Refused;
        outcome.message = action.message;
    } else if (action.done()) {
        // A missing id becomes "0", which passes the whole-number test in completeData, so such an
        // answer still signs in. A failed call enters neither branch and keeps the default
        // NoAnswer.
        QString userId = ServiceAction::textOf(action.data, "user_id");
        if (userId.isEmpty())
            userId = QStringLiteral("0");
        QString token = ServiceAction::textOf(action.data, "token");
        // Plain locals as arguments: GCC 12 miscompiles temporaries in a co_await's arguments.
        const bool complete = co_await completeData(std::move(userId), std::move(token));
        outcome.kind = complete ? SignInOutcome::Kind::SignedIn : SignInOutcome::Kind::Incomplete;
    }
    co_return outcome;
}

QCoro::Task<bool> completeData(QString userId, QString token) {
    LocalStorageCore store;
    // The download folder and mode belong to this machine, not to the
    // account: a new session must not ask for the folder again.
    QList<std::pair<QString, nlohmann::ordered_json>> kept;
    for (const char *name : {StoreKeys::downloadPath, StoreKeys::inAppDownload}) {
        const QString key = QString::fromLatin1(name);
        // Only keys that exist are remembered, so an unset one is not saved back as null.
        if (co_await store.exist(key)) {
            nlohmann::ordered_json value = co_await store.read(key);
            kept.append({key, std::move(value)});
        }
    }
    // The kept values must have been read before this point, and the id is parsed after it: an
    // unusable id therefore leaves no earlier session behind.
    co_await store.clear();
    for (const auto &entry : std::as_const(kept))
        co_await store.save(entry.first, entry.second);
    bool whole = false;
    const qlonglong id = userId.trimmed().toLongLong(&whole);
    if (!whole) {
        qDebug().noquote() << "Sign-in answer without a usable user id";
        co_return false;
    }
    co_await store.save(QString::fromLatin1(StoreKeys::userID), id);
    co_await JwtTokenHelper().saveNewJwtTokens(token, token);
    // Comes after the saves, so that data read again finds the new id and token.
    ClearEverything(StateContainer::instance()).invalidateAll();
    co_return true;
}

} // namespace SignInService
