/*
 * Sends the requests for replacing a forgotten password and shapes their answers for the screens.
 * The e-mail way takes two calls, sendPasswordReset and then submitNewPassword. The texted way
 * takes three: sendSmsCode, checkSmsCode, and submitSmsPassword with the reset code that the check
 * returned. Nothing is stored between the calls, so the caller carries address, number and codes
 * along.
 */
#include "core/account/password_recovery.h"

#include "core/api/end_points.h"

namespace PasswordRecovery {

namespace {
// The fields keep the order in which they are listed, because ordered_json preserves insertion
// order.
nlohmann::ordered_json body(std::initializer_list<std::pair<const char *, QString>> fields) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto &[key, value] : fields)
        json[key] = value.toStdString();
    return json;
}

// Braced lists are built outside the coroutines (GCC 12 miscompiles them there).
nlohmann::ordered_json resetBody(const QString &email) { return body({{"email", email}}); }
nlohmann::ordered_json submitBody(const QString &email, const QString &code, const QString &password) {
    return body({{"email", email}, {"code", code}, {"password", password}, {"password2", password}});
}
nlohmann::ordered_json mobileBody(const QString &mobile) { return body({{"mobile", mobile}}); }
nlohmann::ordered_json checkBody(const QString &mobile, const QString &code) {
    return body({{"mobile", mobile}, {"code", code}});
}
nlohmann::ordered_json newPasswordBody(const QString &mobile, const QString &code, const QString &password,
                                       const QString &password2) {
    return body({{"mobile", mobile}, {"code", code}, {"password", password}, {"password2", password2}});
}
} // namespace

// The texts are taken by value, here and in the coroutines below, so they live in the coroutine's
// frame while the request is awaited.
QCoro::Task<ActionOutcome> sendPasswordReset(QString email) {
    nlohmann::ordered_json request = resetBody(email);
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::forget), std::move(request));
}

QCoro::Task<ActionOutcome> submitNewPassword(QString email, QString code, QString password) {
    nlohmann::ordered_json request = submitBody(email, code, password);
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::forgetSubmit), std::move(request));
}

QCoro::Task<SmsCodeSent> sendSmsCode(QString mobile) {
    SmsCodeSent sent;
    nlohmann::ordered_json request = mobileBody(mobile);
    sent.outcome = co_await ServiceAction::post(QString::fromLatin1(EndPoints::forgetSms), std::move(request));
    const nlohmann::ordered_json &data = sent.outcome.data;
    // On data that is no object, find returns end(), so a failed call needs no separate branch and
    // the default times and texts apply.
    const auto timer = data.find("expire_timer");
    // Only a JSON integer replaces the default of 180; a number sent as text, such as "120",
    // leaves it in place.
    if (timer != data.end() && timer->is_number_integer())
        sent.expireTimer = timer->get<int>();
    const QString expiry = ServiceAction::textOf(data, "expire_message");
    // There is always an expiry text to show, whatever the outcome of the call.
    sent.expireMessage = expiry.isEmpty() ? QStringLiteral("کد منقضی شد، لطفاً مجددا درخواست خود را تکرار کنید") : expiry;
    sent.message = ServiceAction::textOf(data, "message");
    co_return sent;
}

QCoro::Task<SmsCodeChecked> checkSmsCode(QString mobile, QString code) {
    SmsCodeChecked checked;
    nlohmann::ordered_json request = checkBody(mobile, code);
    checked.outcome = co_await ServiceAction::post(QString::fromLatin1(EndPoints::forgetSmsCheck), std::move(request));
    // This is the code to pass to submitSmsPassword, which sends it on under the same key, "code".
    checked.resetCode = ServiceAction::textOf(checked.outcome.data, "code");
    checked.message = ServiceAction::textOf(checked.outcome.data, "message");
    co_return checked;
}

QCoro::Task<ActionOutcome> submitSmsPassword(QString mobile, QString resetCode, QString password, QString password2) {
    nlohmann::ordered_json request = newPasswordBody(mobile, resetCode, password, password2);
    ActionOutcome outcome =
        co_await ServiceAction::post(QString::fromLatin1(EndPoints::forgetSmsNewPassword), std::move(request));
    // Only a success gets the default text; a refused or failed call keeps its message, even an
    // empty one.
    if (outcome.done() && outcome.message.isEmpty())
        outcome.message = QStringLiteral("رمز عبور با موفقیت تغییر یافت");
    co_return outcome;
}

// Negative times count as zero. 125 gives "02:05"; two digits are a minimum, so 6000 gives
// "100:00".
QString timeLeftText(int seconds) {
    const int left = qMax(0, seconds);
    return QStringLiteral("%1:%2").arg(left / 60, 2, 10, QLatin1Char('0')).arg(left % 60, 2, 10, QLatin1Char('0'));
}

} // namespace PasswordRecovery
