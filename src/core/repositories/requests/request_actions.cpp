/*
 * Checks what the user typed into the title request form and exchanges requests with the service.
 * checkRequest returns the trimmed title and Latin-digit year that submitRequest expects, and
 * submitRequest itself validates nothing. checkFormAvailability asks whether a request may be made
 * at all, and the chosen category lives in a cell kept by the state container.
 */
#include "core/repositories/requests/request_actions.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

using Json = nlohmann::ordered_json;

namespace RequestActions {

QString categoryType(int category) {
    return category == 1 ? QStringLiteral("series") : QStringLiteral("movie");
}

QString latinDigits(const QString &text) {
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // The distance from the block's own zero is added to '0': U+06F5 is 5 past U+06F0 and
        // becomes '5'. Other characters stay as they are, so the length never changes.
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return out;
}

std::optional<CheckedRequest> checkRequest(const QString &title, const QString &year, QString *error) {
    const QString name = title.trimmed();
    if (name.isEmpty()) {
        if (error)
            *error = QStringLiteral("نام فیلم یا سریال را وارد کنید");
        return std::nullopt;
    }
    const QString digits = latinDigits(year.trimmed());
    // Length alone is not enough: "20a4" has four characters but is turned down by the loop below.
    bool fourDigits = digits.size() == 4;
    for (QChar c : digits)
        fourDigits = fourDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!fourDigits) {
        if (error)
            *error = QStringLiteral("سال انتشار را با چهار رقم وارد کنید");
        return std::nullopt;
    }
    return CheckedRequest{name, digits};
}

QCoro::Task<RequestPermission> checkFormAvailability() {
    // Stays null when the call throws, and fromAnswer reads null as a refusal, so a failed call
    // gives the caller an answer instead of an exception.
    Json data;
    try {
        Json body = Json::object();
        body["user_id"] = "USER_ID";
        body["token"] = "USER_TOKEN";
        ApiBaseCore api = co_await ApiBaseCore::create();
        data = co_await api.postHTTP(QString::fromLatin1(EndPoints::userCanRequest), std::move(body));
    } catch (const std::exception &) {
        // No answer: the refusal with the fixed text.
    }
    co_return RequestPermission::fromAnswer(data);
}

QCoro::Task<ActionOutcome> submitRequest(QString title, QString year, int category) {
    Json body = Json::object();
    body["title"] = title.toStdString();
    body["year"] = year.toStdString();
    body["type"] = categoryType(category).toStdString();
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::userRequestSubmit), std::move(body));
}

} // namespace RequestActions

StateCell<int> &selectedRequestDepartmentProvider() {
    return StateContainer::instance().obtain<RequestFormState>().selectedRequestDepartment;
}
