#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Keeps the program to one running instance per user and data folder. A
// second start hands its argument (a "tarnix" link, possibly empty) to the
// instance that runs and ends; the running one receives it as a message.
//
// The local socket is named after a hash of the data folder, so two users,
// or a test with its own folders, never reach each other's instance; only
// this user may connect to it. A message is a 4-byte big-endian length and
// that many bytes of UTF-8; the receiver answers with an acknowledgement once
// it has the whole message, so the sender ends only after the hand-over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Longer messages are dropped unread.
    static constexpr quint32 maxMessageBytes = 4096;
    // A peer gets this long to send its message.
    static constexpr int peerTimeoutMs = 5000;

    explicit SingleInstance(QString serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // "tarnix-" and a hash of the folder.
    static QString serverNameFor(const QString &dataFolder);
    // The name for this process's application data folder.
    static QString defaultServerName();

    const QString &serverName() const { return _name; }

    // Sender side: gives `message` to the running instance and waits (up to
    // `timeoutMs`) for its acknowledgement. False when no instance answered,
    // or the message is too long. Blocks: it is meant for the moment before
    // the event loop runs.
    bool handOver(const QString &message, int timeoutMs = 5000) const;

    // Receiver side: starts listening. A socket file left by a crashed
    // instance (no one answers on it) is removed first. False when another
    // instance listens, or the socket cannot be made.
    bool listen();
    bool isListening() const;

signals:
    void messageReceived(const QString &message);

private:
    void _accept();
    void _read(QLocalSocket *socket);

    QString _name;
    QLocalServer *_server = nullptr;
};
