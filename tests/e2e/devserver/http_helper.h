// Synchronous HTTP for the devserver tests: one manager per test fixture,
// each call waits on the reply's finished signal.
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrlQuery>
#include <map>

// Sends a request, blocks in a local event loop until the reply finishes, then copies the outcome
// into a plain value that no longer depends on the reply. The get and post helpers only prepare
// the request and hand it to run. Failures are not thrown: they show in error, and status stays 0
// if no HTTP response arrived.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    std::map<QByteArray, QByteArray> headers; // lower-case names

    // An absent header and one with an empty value both give an empty array.
    QByteArray header(const QByteArray &name) const {
        const auto it = headers.find(name.toLower());
        return it == headers.end() ? QByteArray() : it->second;
    }
};

class Http {
public:
    QNetworkAccessManager manager;

    HttpAnswer run(const QByteArray &method, QNetworkRequest request, const QByteArray &body = {}) {
        // A 3xx reply is returned as it is, so a caller sees its status and Location header.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Setting this header by hand also turns off Qt's automatic decompression.
        request.setRawHeader("Accept-Encoding", "identity");
        QNetworkReply *reply = manager.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // If the reply had already finished, its signal would be gone and the loop would never
        // quit.
        if (!reply->isFinished())
            loop.exec();
        HttpAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.error = reply->error();
        for (const auto &pair : reply->rawHeaderPairs())
            answer.headers[pair.first.toLower()] = pair.second;
        reply->deleteLater();
        return answer;
    }

    HttpAnswer get(const QString &url, const std::map<QByteArray, QByteArray> &headers = {}) {
        QNetworkRequest request{QUrl(url)};
        for (const auto &[k, v] : headers)
            request.setRawHeader(k, v);
        return run("GET", request);
    }

    HttpAnswer postJson(const QString &url, const QByteArray &json) {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Accept", "application/json");
        return run("POST", request, json);
    }
};
