#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>

#include <functional>

// The single requests of the list screens (delete, submit, add, remove):
// posts a body to an endpoint and gives the response object (null for an
// empty result). Tests replace it; by default it goes to the service.
using ListActionPoster =
    std::function<QCoro::Task<nlohmann::ordered_json>(QString endPoint, nlohmann::ordered_json body)>;

namespace ListActions {

ListActionPoster servicePoster();

// Whether a response says "stat" "ok".
bool isOk(const nlohmann::ordered_json &data);

// The response's "error_message", empty when it has none.
QString errorMessage(const nlohmann::ordered_json &data);

} // namespace ListActions
