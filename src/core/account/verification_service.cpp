#include "core/account/verification_service.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/models/json_reader.h"
#include "core/repositories/dashboard/dashboard_data_provider.h"
#include "core/state/busy_indicator.h"

#include <QRegularExpression>

namespace {

bool isEmail(VerificationKind kind) { return kind == VerificationKind::Email; }

QString textOf(const nlohmann::ordered_json &data, const char *key) {
    const auto found = data.find(key);
    if (found == data.end() || found->is_null())
        return {};
    return JsonReader::anyToText(*found);
}

// One verification call: the envelope decides the outcome.
QCoro::Task<VerificationOutcome> post(QString endPoint, nlohmann::ordered_json body) {
    VerificationOutcome outcome;
    BusyIndicator::instance().show(); // the API client dismisses it when the call ends
    try {
        ApiBaseCore api = co_await ApiBaseCore::create();
        const nlohmann::ordered_json data = co_await api.postHTTP(endPoint, std::move(body));
        if (data.is_object()) {
            const bool ok = data.value("stat", nlohmann::ordered_json()) == "ok";
            outcome.kind = ok ? VerificationOutcome::Kind::Done : VerificationOutcome::Kind::Refused;
            outcome.message = textOf(data, ok ? "message" : "error_message");
            outcome.secKey = textOf(data, "sec_key");
        }
    } catch (const std::exception &) {
        // The API client has reported the failure; the flow ends quietly.
    }
    BusyIndicator::instance().dismiss();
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
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return pattern.match(text).hasMatch();
}

QCoro::Task<VerificationOutcome> submitVerificationRequest(VerificationKind kind, QString text) {
    const QString target = text.trimmed();
    VerificationOutcome outcome;
    outcome.kind = VerificationOutcome::Kind::Invalid;
    if (target.isEmpty()) {
        outcome.message = emptyFieldMessage(kind);
        co_return outcome;
    }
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

QCoro::Task<VerificationOutcome> verifyCodeProcess(QString code, QString secKey, VerificationKind kind) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["code"] = code.toStdString();
    body["sec_key"] = secKey.toStdString();
    VerificationOutcome outcome = co_await post(
        QString::fromLatin1(isEmail(kind) ? EndPoints::userEmailVerifyCheck : EndPoints::userMobileVerifyCheck),
        std::move(body));
    if (outcome.kind == VerificationOutcome::Kind::Done)
        dashboardDataProvider().invalidate(); // the reminder goes once the service reports it verified
    co_return VerificationOutcome(outcome);
}

} // namespace VerificationService
