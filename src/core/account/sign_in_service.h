#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <nlohmann/json.hpp>

// How an attempt to sign in (or register) ended.
struct SignInOutcome {
    enum class Kind {
        NoAnswer, // no usable response: the API client already reported what it could
        SignedIn, // the session is stored and the account data refreshed
        Refused,  // the service said no; `message` is its "error_message"
        Incomplete, // the answer's user id was not a whole number: the user stays signed out
        Abandoned,  // the screen that asked was closed before the answer came: nothing was stored
    };
    Kind kind = Kind::NoAnswer;
    QString message;
};

namespace SignInService {
// POSTs the body to the endpoint ("login", "register" or "qr_login") with the
// busy overlay and, on "stat" "ok", completes the sign-in with the answer's
// "user_id" and "token". A failed call (already reported by the API client)
// ends as NoAnswer.
// `stillWanted`, when given, is asked once the answer has come: a false stops
// there, so a dialog closed while its request ran signs nobody in.
QCoro::Task<SignInOutcome> submit(QString endPoint, nlohmann::ordered_json body,
                                  std::function<bool()> stillWanted = {});

// The completion shared by every way in: clear the whole store, save "userID"
// (read as a whole number; otherwise stop here and return false), save the
// token as both access and refresh token, and drop the account data so the
// token query reads the new session.
QCoro::Task<bool> completeData(QString userId, QString token);
} // namespace SignInService
