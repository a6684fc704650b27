#pragma once

#include "core/models/config_data_model.h"

#include <QCoro/QCoroTask>
#include <QString>

// The configuration chain's requests. Each link yields the address of the
// next, so the service can move its API without a new release.
class ApiRouteHelper {
public:
    // "https://" + configuration host + "/api.php" + "/".
    static QString getBaseUrl();

    // POST (no body, no token) to getBaseUrl(). A status other than 200 fails
    // with "Failed to get data " + body; so do a time-out (60 s), a transport
    // failure and a body that is not a valid record.
    static QCoro::Task<ConfigDataModel> getConfig();

    // POST of the form field "api_key" to the second configuration address.
    static QCoro::Task<ConfigDataModel> getThirdConfig(QString address);

    // The second address, from the first record's "description":
    // base64url → UTF-8 → reversed → base64url → UTF-8. Throws
    // ConfigException when a step cannot be decoded.
    static QString decodeSecondAddress(const QString &description);
    // The archive address, from the second record's "code": base64url → UTF-8.
    static QString decodeArchiveAddress(const QString &code);

    // Tests point the chain at a stand-in on another port.
    static void setConfigHostForTesting(const QString &host);
};
