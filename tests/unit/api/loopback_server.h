#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on loopback for tests and benchmarks: every request
// is recorded and answered as the handler decides (any status and body, never,
// or by closing the connection). With a TLS configuration it speaks HTTPS.
class LoopbackServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target;                    // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Answer {
        enum class Mode { Respond, Silent, Close };
        Mode mode = Mode::Respond;
        int status = 200;
        QByteArray body = "{}";
    };
    using Handler = std::function<Answer(const Request &)>;

    explicit LoopbackServer(Handler handler, std::optional<QSslConfiguration> tls = std::nullopt);
    ~LoopbackServer() override;

    quint16 port() const;
    // "http(s)://127.0.0.1:<port>/win/3/", the form of a stored API address.
    QString baseUrl() const;

    std::vector<Request> requests;

private:
    void serve(QTcpSocket *socket);
    void process(QTcpSocket *socket);

    Handler _handler;
    bool _tls;
    QTcpServer *_server;
    QMap<QTcpSocket *, QByteArray> _buffers;
};
