/*
 * Builds the JSON bodies for signing in and registering from the texts of the forms. The functions
 * only assemble; sending is left to the caller.
 */
#include "core/account/sign_in_requests.h"

namespace {
std::string utf8(const QString &text) { return text.toStdString(); }
} // namespace

namespace SignInRequests {

nlohmann::ordered_json loginBody(const QString &username, const QString &password, const QString &captcha) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["username"] = utf8(username);
    body["password"] = utf8(password);
    body["captcha"] = utf8(captcha);
    return body;
}

nlohmann::ordered_json registerBody(const RegistrationForm &form, const QString &captcha) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["name"] = utf8(form.name);
    body["username"] = utf8(form.username);
    body["email"] = utf8(form.email);
    body["mobile"] = utf8(form.mobile);
    body["password"] = utf8(form.password);
    body["password2"] = utf8(form.password2);
    body["captcha"] = utf8(captcha);
    // An omitted key, rather than an empty text, tells that no referral code was given.
    const QString code = form.referralCode.trimmed();
    if (!code.isEmpty())
        body["code"] = utf8(code);
    // toLongLong reports through the flag whether the whole text was a number: " 25 " is sent as
    // 25, while "25.5" or an empty field leaves "age" out.
    bool whole = false;
    const qlonglong age = form.age.trimmed().toLongLong(&whole);
    if (whole)
        body["age"] = age;
    return body;
}

nlohmann::ordered_json easyLoginBody(const QString &code) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["code"] = utf8(code);
    return body;
}

} // namespace SignInRequests
