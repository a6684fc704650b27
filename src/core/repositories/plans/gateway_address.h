#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The address of the service's web payment page for one purchase: the
// service's gateway address with "user_id", "plan_id", "gateway_key" and
// "code" added to its query (joined with "?" or "&" as the address needs,
// each value percent-encoded as UTF-8). Only an https address, or an http
// address on this machine's loopback (the local stand-in), is accepted:
// anything else from the service is refused (empty), since the user is
// about to pay there.
namespace GatewayAddress {
std::optional<QUrl> build(const QString &domainAppGateway, const QString &userId, const QString &planId,
                          const QString &gatewayKey, const QString &code);
bool isAcceptable(const QUrl &url);
} // namespace GatewayAddress
