#pragma once

#include "core/api/service_action.h"

#include <QCoro/QCoroTask>
#include <QString>

// Setting a new password without the old one, by an e-mailed or a texted code.
namespace PasswordRecovery {

QCoro::Task<ActionOutcome> sendPasswordReset(QString email);
// "password" and "password2" carry the same text.
QCoro::Task<ActionOutcome> submitNewPassword(QString email, QString code, QString password);

struct SmsCodeSent {
    ActionOutcome outcome;
    int expireTimer = 180; // seconds
    QString expireMessage;
    QString message;
};
QCoro::Task<SmsCodeSent> sendSmsCode(QString mobile);

struct SmsCodeChecked {
    ActionOutcome outcome;
    QString resetCode; // the code for the new password, as text
    QString message;
};
QCoro::Task<SmsCodeChecked> checkSmsCode(QString mobile, QString code);

// Done carries the message to show ("رمز عبور با موفقیت تغییر یافت" when absent).
QCoro::Task<ActionOutcome> submitSmsPassword(QString mobile, QString resetCode, QString password, QString password2);

// Seconds as "mm:ss".
QString timeLeftText(int seconds);

} // namespace PasswordRecovery
