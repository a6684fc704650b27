/*
 * Carries out the store's disk work and reports problems through return values and an error text.
 * On Unix both ways of writing share one path: the folder is made if needed, the bytes go to a
 * synced temporary file beside the target, and that file gets the target name by rename when it
 * may replace an old file or by link when it must not. The folder is synced last, because a new
 * name is a change to the folder and not to the file. On Windows, Qt's file classes do both jobs.
 */
#include "core/store/store_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifndef Q_OS_WIN
QString errnoText(const char *step, int err) {
    return QStringLiteral("%1 failed: %2")
        .arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(err)));
}

// write(2) may take fewer bytes than asked, so the loop goes on from where it stopped: of 10 bytes
// with 4 accepted, the next call starts at offset 4 with 6 left. An interrupted call is repeated,
// and empty input succeeds without a write.
bool writeAll(int fd, const QByteArray &bytes, QString *error) {
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errnoText("write", errno);
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

bool syncFd(int fd, QString *error) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            *error = errnoText("fsync", errno);
            return false;
        }
    }
    return true;
}

// Makes a rename or link inside `folder` durable.
void syncFolder(const QString &folder) {
    // Errors are ignored here: the new name is already in place when this runs, so the callers
    // report success either way.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes `bytes` to a fresh owner-only temporary file next to `path`
// (mkostemp opens with O_CREAT|O_EXCL and mode 0600). Returns its name, or
// an empty array on failure (nothing left behind).
QByteArray writeTemp(const QString &path, const QByteArray &bytes, QString *error) {
    // The temporary file must share the target's folder, because rename and link cannot cross file
    // systems. mkostemp replaces the six X characters inside this buffer, so `name` then holds the
    // real file name.
    QByteArray name = QFile::encodeName(StoreFile::tempPrefix(path)) + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = errnoText("create temporary file", errno);
        return {};
    }
    // The content has to reach the disk before the caller gives the file its final name; otherwise
    // a crash could leave that name on incomplete data.
    const bool ok = writeAll(fd, bytes, error) && syncFd(fd, error);
    // The descriptor is closed on every path, but a close error is reported only when writing and
    // syncing succeeded, so it never replaces the text of the earlier failure.
    if (::close(fd) != 0 && ok) {
        *error = errnoText("close", errno);
        ::unlink(name.constData());
        return {};
    }
    if (!ok) {
        ::unlink(name.constData());
        return {};
    }
    return name;
}
#endif

} // namespace

QString StoreFile::tempPrefix(const QString &path) {
    return path + QStringLiteral(".tmp-");
}

StoreFile::ReadResult StoreFile::readAll(const QString &path) {
    ReadResult result;
    QFile file(path);
    if (!file.exists()) {
        result.status = ReadStatus::Missing;
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = ReadStatus::Failed;
        result.error = file.errorString();
        return result;
    }
    result.bytes = file.readAll();
    // readAll() has no failure result of its own and may return just part of the file, so the
    // error state decides and partial bytes are dropped.
    if (file.error() != QFileDevice::NoError) {
        result.status = ReadStatus::Failed;
        result.error = file.errorString();
        result.bytes.clear();
        return result;
    }
    result.status = ReadStatus::Ok;
    return result;
}

bool StoreFile::ensurePrivateFolder(const QString &path, QString *error) {
#ifdef Q_OS_WIN
    // The per-user profile folders are private to the user by their ACL.
    if (QDir().mkpath(path))
        return true;
    *error = QStringLiteral("cannot create folder %1").arg(path);
    return false;
#else
    // An absolute, cleaned path lets the loop build from the root: "/home/u/app" is tried as
    // "/home", "/home/u" and "/home/u/app".
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(current);
        // Trying mkdir first and accepting EEXIST leaves no gap between a check and the creation
        // in which another process could make the folder.
        if (::mkdir(native.constData(), 0700) == 0)
            continue;
        if (errno != EEXIST) {
            *error = errnoText("mkdir", errno) + QStringLiteral(" (%1)").arg(current);
            return false;
        }
        struct stat st {};
        // EEXIST is also returned for a plain file. stat follows symbolic links, so a link that
        // leads to a folder is accepted.
        if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            *error = QStringLiteral("%1 exists and is not a folder").arg(current);
            return false;
        }
    }
    return true;
#endif
}

bool StoreFile::writeAtomically(const QString &path, const QByteArray &bytes, QString *error) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!ensurePrivateFolder(folder, error))
        return false;
#ifdef Q_OS_WIN
    // QSaveFile keeps the old file in place until commit(); when an earlier step fails, the
    // unfinished copy is discarded with the object.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
#else
    const QByteArray temp = writeTemp(path, bytes, error);
    if (temp.isEmpty())
        return false;
    // rename swaps the name in one step, so a reader opens either the old file or the new one. On
    // failure the temporary file is removed and the target stays untouched.
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        *error = errnoText("rename", errno);
        ::unlink(temp.constData());
        return false;
    }
    syncFolder(folder);
    return true;
#endif
}

StoreFile::CreateStatus StoreFile::createExclusive(const QString &path, const QByteArray &bytes,
                                                   QString *error) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!ensurePrivateFolder(folder, error))
        return CreateStatus::Failed;
#ifdef Q_OS_WIN
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // NewOnly makes open() fail for an existing file, and this check tells that case from a
        // real error.
        if (file.exists())
            return CreateStatus::AlreadyExists;
        *error = file.errorString();
        return CreateStatus::Failed;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        file.close();
        file.remove();
        return CreateStatus::Failed;
    }
    return CreateStatus::Created;
#else
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = writeTemp(path, bytes, error);
    if (temp.isEmpty())
        return CreateStatus::Failed;
    // link(2) never replaces an existing name, so a file made by a concurrent
    // start wins and the complete temporary file becomes the key atomically.
    const int linked = ::link(temp.constData(), target.constData());
    // Saved at once, because the unlink that follows may overwrite errno.
    const int linkErr = errno;
    ::unlink(temp.constData());
    if (linked == 0) {
        syncFolder(folder);
        return CreateStatus::Created;
    }
    // Another creator was first. This is a normal outcome, so no error text is set and the caller
    // can load the existing file.
    if (linkErr == EEXIST)
        return CreateStatus::AlreadyExists;
    // Only these three codes lead on to the fallback below; others, such as a full disk, end the
    // call as failures.
    if (linkErr != EPERM && linkErr != EOPNOTSUPP && linkErr != ENOSYS) {
        *error = errnoText("link", linkErr);
        return CreateStatus::Failed;
    }
    // File systems without hard links: create the name itself exclusively.
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return CreateStatus::AlreadyExists;
        *error = errnoText("create", errno);
        return CreateStatus::Failed;
    }
    // The target name already exists at this point, so a failed write or sync has to remove it;
    // otherwise the next start would find an incomplete file.
    const bool ok = writeAll(fd, bytes, error) && syncFd(fd, error);
    ::close(fd);
    if (!ok) {
        ::unlink(target.constData());
        return CreateStatus::Failed;
    }
    syncFolder(folder);
    return CreateStatus::Created;
#endif
}

QString StoreFile::moveAside(const QString &path, QString *error) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".corrupt-") + stamp;
    // Two moves within the same second get the same stamp, so a counter is added until the name is
    // free: "….corrupt-<stamp>", then "….corrupt-<stamp>-1", "-2" and so on.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    QFile file(path);
    if (!file.rename(target)) {
        *error = file.errorString();
        return {};
    }
    return target;
}

// The pattern must stay in step with tempPrefix(). It also matches the temporary file of a write
// in progress, so call this only while nothing is writing `path`.
void StoreFile::removeLeftoverTemps(const QString &path) {
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    const QStringList leftovers = folder.entryList({info.fileName() + QStringLiteral(".tmp-*")},
                                                   QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : leftovers)
        folder.remove(name);
}
