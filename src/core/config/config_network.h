#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QString>
#include <chrono>

class QNetworkAccessManager;

// Plain HTTP for the configuration chain and the bootstrap archive: no token,
// no interceptors, normal certificate checks.
namespace ConfigNetwork {

// The one long-lived network manager of the configuration chain.
QNetworkAccessManager &manager();

// How long one configuration request may take (60 s; tests shorten it).
std::chrono::milliseconds timeout();
void setTimeoutForTesting(std::chrono::milliseconds timeout);

struct Response {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

// POSTs `body` (may be empty) and returns the status and the whole body;
// throws ConfigException on a time-out or a transport failure.
QCoro::Task<Response> post(QNetworkRequest request, QByteArray body);

// The body as text, decoded with the character set the content type names,
// Latin-1 when it names none or one that is not known.
QString decodeBody(const QByteArray &body, const QByteArray &contentType);

} // namespace ConfigNetwork
