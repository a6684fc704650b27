/*
 * Passes one text message from a second start of the program to the first over a local socket.
 * handOver() is the blocking sender: it connects, writes one frame and waits for the
 * acknowledgement byte. listen() sets up the receiver, where _accept() gives each connection a
 * deadline and _read() runs as data arrives until the frame is whole, then acknowledges it and
 * emits the message.
 */
#include "single_instance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QVariant>
#include <QtEndian>

namespace {

constexpr char kAck = 0x06;
constexpr qsizetype kHeaderBytes = 4;

// The length counts UTF-8 bytes, not characters: "abc" becomes 00 00 00 03 61 62 63.
QByteArray frame(const QByteArray &payload) {
    QByteArray out(kHeaderBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), out.data());
    return out + payload;
}

// Can run inside a signal of the socket or of its child timer, hence deleteLater instead of
// delete.
void drop(QLocalSocket *socket, const char *why) {
    qWarning().noquote() << "Dropped a message from another start of the program:" << why;
    socket->abort();
    socket->deleteLater();
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent) : QObject(parent), _name(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

// 31 characters for any folder: the prefix and 24 hex digits. The path is hashed as text, so a
// trailing slash gives another name.
QString SingleInstance::serverNameFor(const QString &dataFolder) {
    const QByteArray hash = QCryptographicHash::hash(dataFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("tarnix-") + QString::fromLatin1(hash.left(24));
}

QString SingleInstance::defaultServerName() {
    return serverNameFor(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

bool SingleInstance::handOver(const QString &message, int timeoutMs) const {
    const QByteArray payload = message.toUtf8();
    if (payload.size() > qsizetype(maxMessageBytes)) {
        qWarning("The argument is too long to hand over");
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(_name);
    // The timeout applies to each wait separately, not to the call as a whole.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(frame(payload));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    char ack = 0;
    return socket.getChar(&ack) && ack == kAck;
}

bool SingleInstance::isListening() const { return _server && _server->isListening(); }

bool SingleInstance::listen() {
    if (isListening())
        return true;
    // Made once, so another try after a failure does not connect _accept() twice.
    if (!_server) {
        _server = new QLocalServer(this);
        _server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(_server, &QLocalServer::newConnection, this, &SingleInstance::_accept);
    }
    // When someone answers on the name, another instance runs. Otherwise a
    // socket file there is what a crash left behind, and goes. (With access
    // options, the socket is made aside and renamed into place, which would
    // silently take the name from a running instance: hence the probe first.)
    QLocalSocket probe;
    probe.connectToServer(_name);
    if (probe.waitForConnected(1000)) {
        // The running instance sees a connection that closes without data, which its disconnected
        // handler cleans up.
        probe.abort();
        return false;
    }
    QLocalServer::removeServer(_name);
    if (_server->listen(_name))
        return true;
    qWarning().noquote() << "Could not listen for other starts of the program:" << _server->errorString();
    return false;
}

void SingleInstance::_accept() {
    while (QLocalSocket *socket = _server->nextPendingConnection()) {
        // A peer that never finishes its message is cut off.
        auto *deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [socket] { drop(socket, "no complete message in time"); });
        deadline->start(peerTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { _read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Data may have arrived before readyRead was connected, so look once right away.
        _read(socket);
    }
}

void SingleInstance::_read(QLocalSocket *socket) {
    if (socket->property("tarnixDone").toBool())
        return;
    if (socket->bytesAvailable() < kHeaderBytes)
        return;
    // Peeking leaves the header in place, so a call that finds the body incomplete can return and
    // the next one starts over. With 6 of the 7 bytes for "abc" it waits; with all 7 it goes on.
    QByteArray header = socket->peek(kHeaderBytes);
    const quint32 length = qFromBigEndian<quint32>(header.constData());
    if (length > maxMessageBytes) {
        drop(socket, "message too long");
        return;
    }
    if (socket->bytesAvailable() < kHeaderBytes + qsizetype(length))
        return;
    socket->skip(kHeaderBytes);
    const QByteArray payload = socket->read(length);
    if (socket->bytesAvailable() > 0) {
        drop(socket, "bytes after the message");
        return;
    }
    // An empty payload passes and gives an empty message.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString message = decoder.decode(payload);
    if (decoder.hasError() || message.contains(QChar(0))) {
        drop(socket, "message is not valid text");
        return;
    }
    // Later signals of this socket must not deliver the message twice, nor the deadline drop it
    // while it closes.
    socket->setProperty("tarnixDone", true);
    if (auto *deadline = socket->findChild<QTimer *>())
        deadline->stop();
    socket->write(&kAck, 1);
    socket->flush();
    socket->disconnectFromServer();
    // Emitted last, so that slow receivers do not hold up the acknowledgement.
    emit messageReceived(message);
}

#include "moc_single_instance.cpp"
