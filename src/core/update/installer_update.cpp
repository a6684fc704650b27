#include "installer_update.h"

#include "build_settings.h"

#include <QCoro/QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include "core/net/network_error_text.h"
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUuid>
#include <memory>
#include <sodium.h>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
QByteArray g_publicKeyOverride;

QByteArray publicKeyHex() {
    return g_publicKeyOverride.isEmpty() ? QByteArray(BuildSettings::installerPublicKeyHex) : g_publicKeyOverride;
}
} // namespace

InstallerUpdate::InstallerUpdate(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

void InstallerUpdate::setPublicKeyForTesting(const QByteArray &hex) { g_publicKeyOverride = hex; }

bool InstallerUpdate::verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKeyHex) {
    if (sodium_init() < 0)
        return false;
    const QByteArray key = QByteArray::fromHex(publicKeyHex.trimmed());
    if (key.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(data.constData()),
                                       static_cast<unsigned long long>(data.size()),
                                       reinterpret_cast<const unsigned char *>(key.constData())) == 0;
}

QString InstallerUpdate::downloadFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/updates");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QCoro::Task<QByteArray> InstallerUpdate::fetch(QString address, qint64 cap, Progress progress) {
    QNetworkRequest request{QUrl(address)};
    QNetworkReply *reply = m_network->get(request);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(reply, [](QNetworkReply *r) { r->deleteLater(); });
    reply->setReadBufferSize(1024 * 1024);
    QByteArray data;
    bool tooLarge = false;
    connect(reply, &QNetworkReply::readyRead, reply, [&] {
        data += reply->readAll();
        if (data.size() > cap) {
            tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
        if (progress && total > 0)
            progress(double(received) / double(total) * 100.0);
    });
    co_await reply;
    if (tooLarge)
        throw InstallerException(QStringLiteral("%1 is larger than %2 bytes").arg(address).arg(cap));
    data += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        throw InstallerException(QStringLiteral("%1 could not be downloaded: %2").arg(address, networkErrorText(reply)));
    co_return data;
}

QCoro::Task<qint64> InstallerUpdate::downloadAndExecuteFile(QString address, Progress progress) {
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        throw InstallerException(QStringLiteral("The installer address is empty or not a web address"));
    const QByteArray installer = co_await fetch(address, maxInstallerBytes, progress);
    const QByteArray signature = co_await fetch(address + QStringLiteral(".sig"), maxSignatureBytes, nullptr);
    if (!verify(installer, signature, publicKeyHex()))
        throw InstallerException(QStringLiteral("The installer's signature does not verify; it was not started"));

    // Kept on disk as well (owner-only, fresh name) so the user has the file.
    const QString name = url.fileName().isEmpty() ? QStringLiteral("tarnixInstaller") : url.fileName();
    const QString path = downloadFolder() + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'-' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
        file.write(installer) != installer.size() || !file.flush())
        throw InstallerException(QStringLiteral("The installer could not be saved to %1").arg(path));
    file.close();
    co_return startVerified(installer, path);
}

#if defined(Q_OS_LINUX)

qint64 InstallerUpdate::startVerified(const QByteArray &verifiedBytes, const QString &savedPath) {
    // The verified bytes go into a sealed in-memory file, and that file is
    // what runs: the copy on disk could be swapped after the check, this
    // one cannot.
    const int fd = memfd_create("tarnix-installer", MFD_ALLOW_SEALING);
    if (fd < 0)
        throw InstallerException(QStringLiteral("No sealed file for the installer: %1").arg(qt_error_string(errno)));
    auto closeFd = qScopeGuard([fd] { ::close(fd); });
    qint64 written = 0;
    while (written < verifiedBytes.size()) {
        const ssize_t n = ::write(fd, verifiedBytes.constData() + written, size_t(verifiedBytes.size() - written));
        if (n <= 0)
            throw InstallerException(QStringLiteral("The installer could not be prepared"));
        written += n;
    }
    if (fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        throw InstallerException(QStringLiteral("The installer could not be sealed"));
    // The descriptor is inherited by the child (no close-on-exec) and run
    // through its /proc path: the program itself, not a shell.
    QProcess process;
    process.setProgram(QStringLiteral("/proc/self/fd/%1").arg(fd));
    process.setArguments({});
    process.setWorkingDirectory(QFileInfo(savedPath).absolutePath());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        throw InstallerException(QStringLiteral("The installer could not be started"));
    qInfo("File executed: %s", qPrintable(savedPath));
    return pid;
}

#elif defined(Q_OS_WIN)

qint64 InstallerUpdate::startVerified(const QByteArray &verifiedBytes, const QString &savedPath) {
    // Compare the saved file with the verified bytes right before starting it.
    QFile file(savedPath);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != verifiedBytes)
        throw InstallerException(QStringLiteral("The saved installer differs from the verified one"));
    qint64 pid = 0;
    if (!QProcess::startDetached(savedPath, {}, QFileInfo(savedPath).absolutePath(), &pid))
        throw InstallerException(QStringLiteral("The installer could not be started"));
    qInfo("File executed: %s", qPrintable(savedPath));
    return pid;
}

#else

qint64 InstallerUpdate::startVerified(const QByteArray &, const QString &) {
    throw InstallerException(QStringLiteral("Starting an installer is not supported on this platform"));
}

#endif
