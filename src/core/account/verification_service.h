#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Verifying the account's e-mail address or mobile number: a code is sent to
// the target, then the code the user types is checked with the service.
enum class VerificationKind { Email, Mobile };

struct VerificationOutcome {
    enum class Kind {
        Invalid,  // refused before any request; `message` says why
        Refused,  // the service said no; `message` is its "error_message"
        NoAnswer, // the call failed or gave no object: nothing more is shown
        Done,     // code sent (with `secKey`) or code accepted
    };
    Kind kind = Kind::NoAnswer;
    QString message;
    QString secKey;
};

namespace VerificationService {

QString dialogTitle(VerificationKind kind);
QString explanation(VerificationKind kind);
QString fieldHint(VerificationKind kind);
QString sendButtonText(VerificationKind kind);
QString emptyFieldMessage(VerificationKind kind);
QString invalidEmailMessage();
// "^[^\s@]+@[^\s@]+\.[^\s@]+$"
bool isValidEmail(const QString &text);

// Trims the target, checks it, then POSTs "user_email_verify_submit" {"email"}
// or "user_mobile_verify_submit" {"mobile"}. Done carries the response's
// "message" (the code dialog's title) and "sec_key" as text.
QCoro::Task<VerificationOutcome> submitVerificationRequest(VerificationKind kind, QString text);

// POSTs "user_email_verify_check" or "user_mobile_verify_check" {"code",
// "sec_key"}. Done carries the response's "message"; the account record is
// then read again.
QCoro::Task<VerificationOutcome> verifyCodeProcess(QString code, QString secKey, VerificationKind kind);

} // namespace VerificationService
