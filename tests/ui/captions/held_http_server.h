#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// An HTTP server on loopback that holds every request until the test answers
// it, so a test decides which of two requests finishes first.
// (The shared LoopbackHttpServer answers at once; it has no way to hold.)
class HeldHttpServer : public QObject {
public:
    HeldHttpServer() {
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        _server.listen(QHostAddress::LocalHost, 0);
    }

    QString url(const QString &path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path);
    }

    // Targets of the requests received and not answered yet, in arrival order.
    QList<QByteArray> held() const {
        QList<QByteArray> targets;
        for (const Held &h : _held)
            targets << h.target;
        return targets;
    }

    // Answers the held request for `target`; false when there is none.
    bool answer(const QByteArray &target, int status, const QByteArray &body) {
        return answerRaw(target, "HTTP/1.1 " + QByteArray::number(status) +
                                     " Status\r\nContent-Type: text/vtt\r\nContent-Length: " +
                                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                                     body);
    }

    // Sends `bytes` as they are and closes the connection.
    bool answerRaw(const QByteArray &target, const QByteArray &bytes) {
        for (qsizetype i = 0; i < _held.size(); ++i) {
            if (_held[i].target != target)
                continue;
            const QPointer<QTcpSocket> socket = _held.takeAt(i).socket;
            if (!socket)
                return false;
            socket->write(bytes);
            socket->disconnectFromHost();
            return true;
        }
        return false;
    }

private:
    struct Held {
        QByteArray target;
        QPointer<QTcpSocket> socket;
    };

    void read(QTcpSocket *socket) {
        QByteArray &buffer = _buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
        _held.append({first.value(1), socket});
        _buffers.remove(socket);
    }

    QTcpServer _server;
    QList<Held> _held;
    QHash<QTcpSocket *, QByteArray> _buffers;
};
