#pragma once

#include "core/api/api_failure.h"
#include "core/api/api_options.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>

#include <chrono>

class QNetworkAccessManager;

// The client of the service's API. Create one per operation (`create` picks
// up the stored API address), call `postHTTP` or `getHTTP`, drop it.
//
// Every request carries the session (token and user id, in the address and in
// the body) when one is stored. The busy overlay is dismissed when a call
// ends, whichever way. Transport failures and the service's own statuses are
// mapped by `handleError` to the exceptions of api_exceptions.h, a message
// through the root message area, or an empty (null) result.
class ApiBaseCore {
public:
    static QCoro::Task<ApiBaseCore> create();

    // The response object; null for an empty result.
    QCoro::Task<nlohmann::ordered_json>
    postHTTP(QString endPoint, nlohmann::ordered_json body = nlohmann::ordered_json::object());
    QCoro::Task<nlohmann::ordered_json> getHTTP(QString endPoint);

    // Maps a transport failure: throws, or returns the call's empty result.
    static QCoro::Task<nlohmann::ordered_json> handleError(ApiFailure failure);

    // The options shared by all clients of the process.
    static const ApiOptions &opts();

    // Tests only: shorter time-outs so a silent server is detected quickly.
    // Production code never calls this; the time-outs stay at 30 s.
    static void setTimeoutsForTesting(std::chrono::milliseconds connect, std::chrono::milliseconds receive);

    // The long-lived network access manager of every API call.
    static QNetworkAccessManager &network();

    const QString &baseUrl() const { return _options.baseUrl; }

private:
    explicit ApiBaseCore(ApiOptions options) : _options(std::move(options)) {}
    static QCoro::Task<nlohmann::ordered_json> send(ApiOptions options, QByteArray method, QString endPoint,
                                                    std::optional<nlohmann::ordered_json> body);

    ApiOptions _options;
};
