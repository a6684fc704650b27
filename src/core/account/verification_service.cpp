/*
 * Runs the two steps that verify an e-mail address or a mobile number, and supplies the texts of
 * the dialogs. submitVerificationRequest checks the input and asks for a code; its outcome carries
 * the key that verifyCodeProcess needs along with the typed code. Both go through the local post,
 * which turns a service answer into a VerificationOutcome.
 */
#include "core/account/verification_service.h"

#include "core/api/end_points.h"
#include "core/api/service_action.h"
#include "core/repositories/dashboard/dashboard_data_provider.h"

#include <QRegularExpression>

namespace {

// The texts and endpoints below are chosen by this test alone, so a further kind would be treated
// as Mobile until each choice is extended.
bool isEmail(VerificationKind kind) { return kind == VerificationKind::Email; }

QCoro::Task<VerificationOutcome> post(QString endPoint, nlohmann::ordered_json body) {
    const ActionOutcome action = co_await ServiceAction::post(std::move(endPoint), std::move(body));
    VerificationOutcome outcome;
    // Whatever is neither Done nor Refused counts as NoAnswer. Invalid cannot come from here, as
    // it stands for input stopped before a request.
    outcome.kind = action.kind == ActionOutcome::Kind::Done      ? VerificationOutcome::Kind::Done
                   : action.kind == ActionOutcome::Kind::Refused ? VerificationOutcome::Kind::Refused
                                                                 : VerificationOutcome::Kind::NoAnswer;
    outcome.message = action.message;
    // Filled for both steps, though only the answer to the first is meant to carry a key.
    outcome.secKey = ServiceAction::textOf(action.data, "sec_key");
    co_return outcome;
}

} // namespace

namespace VerificationService {

QString dialogTitle(VerificationKind kind) {
    return isEmail(kind) ? QStringLiteral("تایید ایمیل") : QStringLiteral("تایید شماره همراه");
}

QString explanation(VerificationKind kind) {
    return isEmail(kind) ? QStringLiteral("ایمیل حساب شما به صورت پیش فرض قرار گرفته و در صورت نیاز می توانید آن را "
                                          "ویرایش کنید.")
                         : QStringLiteral("شماره همراه حساب شما به صورت پیش فرض قرار گرفته و در صورت نیاز می توانید "
                                          "آن را ویرایش کنید.");
}

QString fieldHint(VerificationKind kind) {
    return isEmail(kind) ? QStringLiteral("ایمیل را وارد کنید") : QStringLiteral("شماره همراه را وارد کنید");
}

QString sendButtonText(VerificationKind kind) {
    return isEmail(kind) ? QStringLiteral("ارسال کد ایمیل") : QStringLiteral("ارسال کد تایید");
}

QString emptyFieldMessage(VerificationKind kind) {
    return isEmail(kind) ? QStringLiteral("لطفا ایمیل را وارد کنید") : QStringLiteral("لطفا شماره همراه را وارد کنید");
}

QString invalidEmailMessage() { return QStringLiteral("فرمت ایمیل وارد شده صحیح نیست"); }

bool isValidEmail(const QString &text) {
    // Static, so the pattern is built on the first call and reused.
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return pattern.match(text).hasMatch();
}

QCoro::Task<VerificationOutcome> submitVerificationRequest(VerificationKind kind, QString text) {
    const QString target = text.trimmed();
    VerificationOutcome outcome;
    // Preset for the two early returns; once a request is made, the outcome of post is returned
    // instead.
    outcome.kind = VerificationOutcome::Kind::Invalid;
    if (target.isEmpty()) {
        outcome.message = emptyFieldMessage(kind);
        co_return outcome;
    }
    // Only e-mail addresses have their form checked here; a mobile number just has to be
    // non-empty.
    if (isEmail(kind) && !isValidEmail(target)) {
        outcome.message = invalidEmailMessage();
        co_return outcome;
    }
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body[isEmail(kind) ? "email" : "mobile"] = target.toStdString();
    co_return co_await post(QString::fromLatin1(isEmail(kind) ? EndPoints::userEmailVerifySubmit
                                                               : EndPoints::userMobileVerifySubmit),
                            std::move(body));
}

// Pass the secKey from the outcome of the send step for the same kind, since the kind selects the
// endpoint that checks the code.
QCoro::Task<VerificationOutcome> verifyCodeProcess(QString code, QString secKey, VerificationKind kind) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["code"] = code.toStdString();
    body["sec_key"] = secKey.toStdString();
    VerificationOutcome outcome = co_await post(
        QString::fromLatin1(isEmail(kind) ? EndPoints::userEmailVerifyCheck : EndPoints::userMobileVerifyCheck),
        std::move(body));
    // A refused or unanswered check leaves the account record as it is, so no needless reload
    // follows a mistyped code.
    if (outcome.kind == VerificationOutcome::Kind::Done)
        dashboardDataProvider().invalidate(); // the reminder goes once the service reports it verified
    co_return VerificationOutcome(outcome);
}

} // namespace VerificationService
