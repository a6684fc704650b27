#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QObject>
#include <QString>
#include <functional>

class QNetworkAccessManager;

// Downloads the installer of a newer version, verifies its signature and
// starts it. The service's start-up record carries no checksum, so every
// installer is published with a detached Ed25519 signature beside it
// ("<address>.sig"), made with the key whose public half is a build setting.
// Only the verified bytes ever run: they are kept in a sealed in-memory file
// that no other process can change between the check and the start.
class InstallerUpdate : public QObject {
    Q_OBJECT
public:
    // A larger download is not an installer of ours.
    static constexpr qint64 maxInstallerBytes = 512LL * 1024 * 1024;
    static constexpr qint64 maxSignatureBytes = 1024;

    explicit InstallerUpdate(QObject *parent = nullptr);

    // Progress in percent (0-100) while the size is known.
    using Progress = std::function<void(double percent)>;

    // Runs the whole update. Returns the id of the started process; throws
    // InstallerException with the reason when anything fails (nothing has
    // been started then).
    QCoro::Task<qint64> downloadAndExecuteFile(QString address, Progress progress);

    // Whether `signature` is a valid detached signature of `data` by the
    // public key (hex, 32 bytes).
    static bool verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKeyHex);

    // Starts verified bytes as a new process, never through a shell. Returns
    // the process id; throws InstallerException.
    static qint64 startVerified(const QByteArray &verifiedBytes, const QString &savedPath);

    // The private folder (owner-only) the installer is saved into.
    static QString downloadFolder();

    // Tests use another key pair.
    static void setPublicKeyForTesting(const QByteArray &hex);

private:
    // Receives the bytes of a download as they arrive; false stops it.
    using Sink = std::function<bool(const char *bytes, qint64 size)>;
    QCoro::Task<void> fetchInto(QString address, qint64 cap, Progress progress, Sink sink);
    QCoro::Task<QByteArray> fetch(QString address, qint64 cap, Progress progress);
    QNetworkAccessManager *m_network;
};

// The one copy of an installer: written as it arrives, then sealed, mapped
// for the signature check and started from there.
class InstallerImage {
public:
    explicit InstallerImage(QString savedPath);
    ~InstallerImage();
    InstallerImage(const InstallerImage &) = delete;
    InstallerImage &operator=(const InstallerImage &) = delete;

    bool append(const char *bytes, qint64 size);
    // Seals and maps what was written; false when that fails.
    bool finish();
    // The sealed bytes, mapped (no copy); valid while the image lives.
    QByteArray bytes() const;
    qint64 size() const { return _size; }
    // Keeps the user's copy at the saved path and starts the sealed bytes.
    qint64 start();

private:
    QString _savedPath;
    qint64 _size = 0;
    void *_map = nullptr;
#if defined(Q_OS_LINUX)
    int _fd = -1;
#else
    QFile _file;
#endif
};

class InstallerException : public std::runtime_error {
public:
    explicit InstallerException(const QString &message) : std::runtime_error(message.toStdString()) {}
};
