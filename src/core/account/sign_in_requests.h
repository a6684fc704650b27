#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// What the registration form holds when "ساخت حساب" is pressed.
struct RegistrationForm {
    QString name;     // display name
    QString username;
    QString email;
    QString mobile;
    QString referralCode;
    QString age;
    QString password;
    QString password2;
};

// Request bodies of the three ways in. Fields go out as typed: the service
// checks them and answers with "error_message".
namespace SignInRequests {
nlohmann::ordered_json loginBody(const QString &username, const QString &password, const QString &captcha);
// "code" only when the trimmed referral code is not empty; "age" only when the
// trimmed age is a whole number, sent as a number.
nlohmann::ordered_json registerBody(const RegistrationForm &form, const QString &captcha);
nlohmann::ordered_json easyLoginBody(const QString &code);
} // namespace SignInRequests
