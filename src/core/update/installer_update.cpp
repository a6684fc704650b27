/*
 * Fetches an installer and its detached signature, checks one against the other and starts the
 * installer as a separate process. Bytes pass in chunks from the network reply through a sink into
 * an InstallerImage, whose methods must run in the order append, finish, bytes, start: until
 * finish succeeds nothing is mapped to check. The image is built on a memory descriptor on Linux
 * and on a QFile elsewhere, behind the same methods. Failures travel as InstallerException through
 * the awaited coroutines.
 */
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
// Process-wide; while it is empty the key from the build settings applies, so setting an empty
// value restores that key.
QByteArray g_publicKeyOverride;

QByteArray publicKeyHex() {
    return g_publicKeyOverride.isEmpty() ? QByteArray(BuildSettings::installerPublicKeyHex) : g_publicKeyOverride;
}
} // namespace

InstallerUpdate::InstallerUpdate(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

void InstallerUpdate::setPublicKeyForTesting(const QByteArray &hex) { g_publicKeyOverride = hex; }

bool InstallerUpdate::verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKeyHex) {
    // sodium_init() returns 1 when already initialised, so only a negative result is a failure and
    // repeated calls are fine.
    if (sodium_init() < 0)
        return false;
    const QByteArray key = QByteArray::fromHex(publicKeyHex.trimmed());
    // libsodium takes bare pointers and reads fixed lengths, so both sizes must match first. The
    // signature is raw, not hex: 64 bytes pass, 65 with a trailing newline do not.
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
    // Set on each call, so a folder that already existed with wider permissions is narrowed too.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// The parameters are taken by value because the coroutine outlives the call expression that
// started it. The sink may receive bytes of a reply that later turns out to have failed, so a
// caller may use them only once this returns without throwing.
QCoro::Task<void> InstallerUpdate::fetchInto(QString address, qint64 cap, Progress progress, Sink sink) {
    QNetworkRequest request{QUrl(address)};
    QNetworkReply *reply = m_network->get(request);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(reply, [](QNetworkReply *r) { r->deleteLater(); });
    // Without a limit the reply would buffer whatever arrives faster than the sink takes it.
    reply->setReadBufferSize(1024 * 1024);
    qint64 received = 0;
    bool tooLarge = false;
    bool sinkFailed = false;
    // Bytes go on as they arrive: nothing gathers the whole file in memory.
    const auto drain = [&] {
        // 600 KiB waiting is read as 256, 256 and 88 KiB.
        while (!tooLarge && !sinkFailed && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(256 * 1024);
            if (chunk.isEmpty())
                break;
            received += chunk.size();
            // Checked before the sink sees the chunk. A download of exactly cap bytes passes: with
            // a cap of 1024, the 1025th byte stops it.
            if (received > cap) {
                tooLarge = true;
                reply->abort();
                return;
            }
            if (!sink(chunk.constData(), chunk.size())) {
                // Set before abort(), which emits finished() itself; the code after the co_await
                // must already find the flag.
                sinkFailed = true;
                reply->abort();
                return;
            }
        }
    };
    connect(reply, &QNetworkReply::readyRead, reply, drain);
    connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 got, qint64 total) {
        if (progress && total > 0)
            progress(double(got) / double(total) * 100.0);
    });
    co_await reply;
    // Picks up bytes still buffered when the reply finished; after an abort the flags make it do
    // nothing.
    drain();
    // Both flags are tested before the reply's error, since abort() leaves a cancellation error
    // that would hide the real reason.
    if (tooLarge)
        throw InstallerException(QStringLiteral("%1 is larger than %2 bytes").arg(address).arg(cap));
    if (sinkFailed)
        throw InstallerException(QStringLiteral("%1 could not be stored").arg(address));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        throw InstallerException(QStringLiteral("%1 could not be downloaded: %2").arg(address, networkErrorText(reply)));
}

// Gathers the whole body in memory, so it suits small files such as the signature; the cap bounds
// what it can hold.
QCoro::Task<QByteArray> InstallerUpdate::fetch(QString address, qint64 cap, Progress progress) {
    QByteArray data;
    co_await fetchInto(address, cap, progress, [&data](const char *bytes, qint64 size) {
        data.append(bytes, size);
        return true;
    });
    co_return data;
}

QCoro::Task<qint64> InstallerUpdate::downloadAndExecuteFile(QString address, Progress progress) {
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        throw InstallerException(QStringLiteral("The installer address is empty or not a web address"));
    // The installer is written as it arrives into the one place it is kept
    // (a sealed in-memory file on Linux, the saved file elsewhere) and
    // verified there, mapped: it is never held a second time.
    const QString name = url.fileName().isEmpty() ? QStringLiteral("tarnixInstaller") : url.fileName();
    // The random prefix keeps names unique, as the saved file is opened with NewOnly and an
    // existing name would fail. The original name comes last, so its extension survives.
    const QString path = downloadFolder() + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'-' + name;
    InstallerImage image(path);
    co_await fetchInto(address, maxInstallerBytes, progress,
                       [&image](const char *bytes, qint64 size) { return image.append(bytes, size); });
    const QByteArray signature = co_await fetch(address + QStringLiteral(".sig"), maxSignatureBytes, nullptr);
    // finish() has to come first: bytes() is empty until the mapping exists.
    if (!image.finish() || !verify(image.bytes(), signature, publicKeyHex()))
        throw InstallerException(QStringLiteral("The installer's signature does not verify; it was not started"));
    co_return image.start();
}

// Does no signature check itself; the caller must have verified the bytes.
qint64 InstallerUpdate::startVerified(const QByteArray &verifiedBytes, const QString &savedPath) {
    InstallerImage image(savedPath);
    if (!image.append(verifiedBytes.constData(), verifiedBytes.size()) || !image.finish())
        throw InstallerException(QStringLiteral("The installer could not be prepared"));
    return image.start();
}

#if defined(Q_OS_LINUX)

InstallerImage::InstallerImage(QString savedPath) : _savedPath(std::move(savedPath)) {
    // Without MFD_ALLOW_SEALING the seals added in finish() would be refused.
    _fd = memfd_create("tarnix-installer", MFD_ALLOW_SEALING);
    if (_fd < 0)
        throw InstallerException(QStringLiteral("No sealed file for the installer: %1").arg(qt_error_string(errno)));
}

InstallerImage::~InstallerImage() {
    if (_map)
        munmap(_map, size_t(_size));
    if (_fd >= 0)
        ::close(_fd);
}

bool InstallerImage::append(const char *bytes, qint64 size) {
    qint64 written = 0;
    while (written < size) {
        // write() may take less than asked: if 100 of 256 KiB go in, the next round continues at
        // offset 100 KiB with 156 left.
        const ssize_t n = ::write(_fd, bytes + written, size_t(size - written));
        if (n <= 0)
            return false;
        written += n;
    }
    _size += size;
    return true;
}

bool InstallerImage::finish() {
    // Sealed before the check: what is verified is what runs.
    if (fcntl(_fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        return false;
    // mmap() rejects a zero length, so an empty image succeeds unmapped and bytes() returns an
    // empty array.
    if (_size == 0)
        return true;
    void *map = mmap(nullptr, size_t(_size), PROT_READ, MAP_SHARED, _fd, 0);
    if (map == MAP_FAILED)
        return false;
    // Stored only after the check: MAP_FAILED is not null, and the destructor would try to unmap
    // it.
    _map = map;
    return true;
}

QByteArray InstallerImage::bytes() const {
    return _map ? QByteArray::fromRawData(static_cast<const char *>(_map), _size) : QByteArray();
}

qint64 InstallerImage::start() {
    // The user keeps a copy on disk (owner-only); the sealed file is what
    // runs, through its /proc path and not through a shell: the copy on
    // disk could be swapped after the check, this one cannot.
    QFile copy(_savedPath);
    // A failure here leaves no copy but does not stop the start, which needs only the descriptor.
    if (copy.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        copy.write(bytes());
        copy.close();
    }
    QProcess process;
    // /proc/self is resolved in the child, which inherits the descriptor under the same number, so
    // _fd must stay open until startDetached() returns.
    process.setProgram(QStringLiteral("/proc/self/fd/%1").arg(_fd));
    process.setArguments({});
    process.setWorkingDirectory(QFileInfo(_savedPath).absolutePath());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        throw InstallerException(QStringLiteral("The installer could not be started"));
    qInfo("File executed: %s", qPrintable(_savedPath));
    return pid;
}

#else

// _file is built from the member because the parameter has been moved from; this relies on
// _savedPath being declared before _file.
InstallerImage::InstallerImage(QString savedPath) : _savedPath(std::move(savedPath)), _file(_savedPath) {
    if (!_file.open(QIODevice::ReadWrite | QIODevice::NewOnly,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw InstallerException(QStringLiteral("The installer could not be saved to %1").arg(_savedPath));
}

InstallerImage::~InstallerImage() {
    if (_map)
        _file.unmap(static_cast<uchar *>(_map));
}

bool InstallerImage::append(const char *bytes, qint64 size) {
    if (_file.write(bytes, size) != size)
        return false;
    _size += size;
    return true;
}

bool InstallerImage::finish() {
    // QFile buffers writes; unflushed bytes would be absent from the mapping.
    if (!_file.flush())
        return false;
    if (_size == 0)
        return true;
    _map = _file.map(0, _size);
    return _map != nullptr;
}

QByteArray InstallerImage::bytes() const {
    return _map ? QByteArray::fromRawData(static_cast<const char *>(_map), _size) : QByteArray();
}

qint64 InstallerImage::start() {
#if defined(Q_OS_WIN)
    // The file stays open (and mapped) by us from the check to the start.
    qint64 pid = 0;
    if (!QProcess::startDetached(_savedPath, {}, QFileInfo(_savedPath).absolutePath(), &pid))
        throw InstallerException(QStringLiteral("The installer could not be started"));
    qInfo("File executed: %s", qPrintable(_savedPath));
    return pid;
#else
    // Reached after the download and the check, so other systems fail only at this last step.
    throw InstallerException(QStringLiteral("Starting an installer is not supported on this platform"));
#endif
}

#endif

#include "moc_installer_update.cpp"
