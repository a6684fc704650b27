/*
 * Sends a single GET and turns the presence of an HTTP status into a yes or no. The address comes
 * from the settings when a non-empty text is stored there, otherwise from ApiRouteHelper.
 */
#include "core/config/service_probe.h"

#include "core/config/api_route_helper.h"
#include "core/config/config_network.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace ServiceProbe {

QCoro::Task<bool> reachable(std::chrono::milliseconds timeout) {
    QString address = ApiRouteHelper::getBaseUrl();
    try {
        const nlohmann::ordered_json stored = co_await LocalStorageCore().read(StoreKeys::appURL);
        if (stored.is_string() && !stored.get<std::string>().empty())
            address = QString::fromStdString(stored.get<std::string>());
    } catch (const std::exception &) {
        // Unreadable settings: ask the configuration host, as the start-up would.
    }
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        co_return false;
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout.count()));
    // A redirect is already an answer, so it is not followed to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A cached reply would say nothing about the network now.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = ConfigNetwork::manager().get(request);
    co_await reply;
    reply->deleteLater();
    // The attribute is unset when no HTTP answer came, which toInt() turns into 0. The reply is
    // still valid here, as deleteLater() waits for the event loop.
    co_return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() > 0;
}

} // namespace ServiceProbe
