#include "loopback_server.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

LoopbackServer::LoopbackServer(Handler handler, std::optional<QSslConfiguration> tls)
    : _handler(std::move(handler)), _tls(tls.has_value()) {
    if (tls) {
        auto *server = new QSslServer(this);
        server->setSslConfiguration(*tls);
        _server = server;
    } else {
        _server = new QTcpServer(this);
    }
    connect(_server, &QTcpServer::pendingConnectionAvailable, this, [this]() {
        while (QTcpSocket *socket = _server->nextPendingConnection())
            serve(socket);
    });
    // Port 0 lets the system pick a free port, so port() and baseUrl() have the real number only
    // after this call.
    _server->listen(QHostAddress::LocalHost, 0);
}

LoopbackServer::~LoopbackServer() = default;

quint16 LoopbackServer::port() const {
    return _server->serverPort();
}

QString LoopbackServer::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2/win/3/").arg(_tls ? "https" : "http").arg(port());
}

void LoopbackServer::serve(QTcpSocket *socket) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { process(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        _buffers.remove(socket);
        socket->deleteLater();
    });
    // Bytes that arrived before readyRead was connected raise no new signal by themselves, so they
    // are read here.
    if (socket->bytesAvailable() > 0)
        process(socket);
}

void LoopbackServer::process(QTcpSocket *socket) {
    QByteArray &buffer = _buffers[socket];
    buffer += socket->readAll();
    // One read may bring part of a request or several at once: the loop takes whole requests and
    // returns when the rest is incomplete.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        request.target = start.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // For "POST /a HTTP/1.1", "Content-Length: 2" and the body "{}", headerEnd is 35, so 35 +
        // 4 + 2 = 41 bytes must be there.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        requests.push_back(request);

        const Answer answer = _handler(request);
        switch (answer.mode) {
        case Answer::Mode::Silent:
            return; // keep the connection open and say nothing
        case Answer::Mode::Close:
            // abort() emits disconnected, whose slot removes the entry that buffer refers to, so
            // buffer must not be used afterwards.
            socket->abort();
            return;
        case Answer::Mode::Respond:
            break;
        }
        QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n";
        response += "Content-Type: application/json\r\n";
        response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        response += "Connection: keep-alive\r\n\r\n";
        response += answer.body;
        socket->write(response);
    }
}
