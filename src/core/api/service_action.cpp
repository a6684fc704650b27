/*
 * Turns a POST to the service into an ActionOutcome, whatever happens to the call.
 */
#include "core/api/service_action.h"

#include "core/api/api_base_core.h"
#include "core/state/busy_indicator.h"

namespace ServiceAction {

QString textOf(const nlohmann::ordered_json &data, const char *key) {
    const auto found = data.find(key);
    if (found == data.end() || found->is_null())
        return {};
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    // Numbers and other types become their JSON text: 5 gives "5", true gives "true".
    return QString::fromStdString(found->dump());
}

QCoro::Task<ActionOutcome> post(QString endPoint, nlohmann::ordered_json body) {
    ActionOutcome outcome;
    BusyIndicator::instance().show();
    try {
        ApiBaseCore api = co_await ApiBaseCore::create();
        nlohmann::ordered_json data = co_await api.postHTTP(endPoint, std::move(body));
        if (data.is_object()) {
            // A missing "stat" reads as null, which differs from "ok", so it counts as Refused.
            const bool ok = data.value("stat", nlohmann::ordered_json()) == "ok";
            outcome.kind = ok ? ActionOutcome::Kind::Done : ActionOutcome::Kind::Refused;
            // Read the message before `data` is moved away.
            outcome.message = textOf(data, ok ? "message" : "error_message");
            outcome.data = std::move(data);
        }
    } catch (const std::exception &) {
        // The API client has reported the failure.
    }
    // Reached after success and failure alike; `outcome` is still NoAnswer after an exception.
    BusyIndicator::instance().dismiss();
    co_return outcome;
}

} // namespace ServiceAction
