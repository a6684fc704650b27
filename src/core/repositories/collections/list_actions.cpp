/*
 * Posts single list requests to the service and reads from the answer whether it was accepted and,
 * if not, why.
 */
#include "core/repositories/collections/list_actions.h"

#include "core/api/api_base_core.h"

ListActionPoster ListActions::servicePoster() {
    // Captures nothing and takes its arguments by value, so the coroutine itself holds what it
    // needs across both awaits.
    return [](QString endPoint, nlohmann::ordered_json body) -> QCoro::Task<nlohmann::ordered_json> {
        ApiBaseCore api = co_await ApiBaseCore::create();
        co_return co_await api.postHTTP(endPoint, std::move(body));
    };
}

bool ListActions::isOk(const nlohmann::ordered_json &data) {
    // `contains` has to come before the const `operator[]`, which must not be used with a missing
    // key.
    return data.is_object() && data.contains("stat") && data["stat"].is_string() && data["stat"] == "ok";
}

QString ListActions::errorMessage(const nlohmann::ordered_json &data) {
    if (data.is_object() && data.contains("error_message") && data["error_message"].is_string())
        return QString::fromStdString(data["error_message"].get<std::string>());
    return {};
}
