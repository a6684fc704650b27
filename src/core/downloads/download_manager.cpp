/*
 * Keeps a map of download tasks, a list of their addresses in the order added and a queue of
 * waiting addresses in step with each other, and transfers one download at a time. Addresses join
 * the queue through enqueueDownload, resumeDownload or the load from the database. _processQueue
 * is the gate: when nothing blocks it, it starts _runStep, which takes the head of the queue,
 * awaits its transfer, acts on the result and calls the gate again. Much of this runs as
 * coroutines, so a pause, cancel, clear or reset can happen during a wait; guarded pointers and
 * repeated map lookups detect that.
 */
#include "core/downloads/download_manager.h"

#include "core/downloads/database_exception.h"
#include "core/downloads/database_helper.h"
#include "core/downloads/download_file_key.h"
#include "core/downloads/download_file_name.h"
#include "core/downloads/download_poster_store.h"
#include "core/downloads/download_url_resolver.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

// Null until instance() is first called, and again after resetForTesting().
DownloadManager *DownloadManager::_instance = nullptr;

namespace {

// A function-local static is built on first use, so a picker can be set before any manager exists,
// and it outlives resetForTesting().
DownloadManager::FolderPicker &folderPicker() {
    static DownloadManager::FolderPicker picker;
    return picker;
}

const QString kNoPath = QStringLiteral("No download path selected.");
const QString kDenied = QStringLiteral("Permission denied to access directory");

// A record written without waiting: a failure only reaches the log.
QCoro::Task<void> writeLater(QCoro::Task<void> write) {
    try {
        // QCoro tasks start at once and go on when the returned task is dropped, as the callers do
        // here. An exception not caught here would stay in that dropped task and reach nobody.
        co_await std::move(write);
    } catch (const std::exception &error) {
        qDebug().noquote() << "DownloadManager: record not written:" << error.what();
    }
}

// The referer a link's requests carry: the link itself when it is a signed
// gateway link or led elsewhere, none otherwise.
std::optional<QString> refererFor(const QString &url, const QString &resolved) {
    // Only an unsigned link that resolves to itself goes without a referer. If link A led to B,
    // the requests for B carry A.
    if (!DownloadUrlResolver::isSignedGatewayUrl(url) && resolved == url)
        return std::nullopt;
    return url;
}

} // namespace

DownloadManager &DownloadManager::instance() {
    if (!_instance) {
        _instance = new DownloadManager;
        // Started but not awaited: the caller may receive a manager whose tasks are not in yet,
        // and loaded() tells when they are.
        _instance->_loadTasksFromDatabase();
    }
    return *_instance;
}

bool DownloadManager::exists() { return _instance != nullptr; }

void DownloadManager::setFolderPicker(FolderPicker picker) { folderPicker() = std::move(picker); }

DownloadManager::DownloadManager() = default;

DownloadManager::~DownloadManager() {
    // The tasks are children of this object, so QObject's destructor deletes them after this body;
    // they are paused while they and the manager still exist.
    for (DownloadTask *task : std::as_const(tasks))
        task->pause();
}

void DownloadManager::resetForTesting() {
    DownloadManager *old = _instance;
    _instance = nullptr;
    if (!old)
        return;
    // Stop what runs; the object goes once its queue step has let go of it.
    old->_retired = true;
    old->queue.clear();
    for (DownloadTask *task : std::as_const(old->tasks))
        task->pause();
    // With a queue step in flight, the suspended _runStep still needs this object; it sees
    // _retired when it ends and deletes the manager itself.
    if (!old->_isProcessingQueue)
        old->deleteLater();
}

QCoro::Task<void> DownloadManager::loaded() {
    // The signal comes once per instance, so waiting for it after the load has finished would
    // never end; hence the flag is tested first.
    if (!_loaded)
        co_await qCoro(this, &DownloadManager::loadedChanged);
}

QList<DownloadTask *> DownloadManager::activeDownloads() const {
    QList<DownloadTask *> out;
    out.reserve(order.size());
    // The map sorts by address, so the order the user sees has to come from the separate list.
    for (const QString &url : order)
        if (DownloadTask *task = tasks.value(url))
            out.append(task);
    return out;
}

DownloadTask *DownloadManager::task(const QString &url) const { return tasks.value(url); }

// False for the download being transferred: _runStep takes its address out of the queue before
// starting it.
bool DownloadManager::isInQueue(const QString &url) const { return queue.contains(url); }

void DownloadManager::_notifyQueueCountChanged() {
    // Call this after changing the queue, since both listeners are given its present length.
    if (onQueueCountChanged)
        onQueueCountChanged(int(queue.size()));
    emit queueChanged(int(queue.size()));
}

void DownloadManager::_record(DownloadTask *task) {
    // toModel() runs right here, so the write holds the task's state at this moment; change the
    // task first, then call this.
    writeLater(DatabaseHelper::instance().updateTask(task->toModel()));
}

void DownloadManager::_wire(DownloadTask *task) {
    const QString url = task->url;
    QPointer<DownloadTask> guard(task);
    task->onProgress = [this, guard](double) {
        // The record follows every stored chunk, so a crash loses at most
        // what the next start recovers from the file's length.
        if (guard && tasks.value(guard->url) == guard)
            _record(guard);
    };
    task->onComplete = [guard] {
        if (guard)
            qDebug().noquote() << "taskName" << guard->fileName << "\ntaskPath" << guard->filePath;
    };
    task->onError = [](const QString &text) { qDebug().noquote() << "Download error:" << text; };
}

DownloadTask *DownloadManager::_makeTask(const DownloadTaskModel &record, DownloadHeaders headers) {
    // The callbacks are passed as null because _wire sets them next; the last argument makes the
    // manager the task's parent.
    DownloadTask *task =
        DownloadTask::fromModelWithCallbacks(record, std::move(headers), nullptr, nullptr, nullptr, this);
    _wire(task);
    return task;
}

void DownloadManager::_setHalt(const QString &message) {
    // An empty message stands for "not halted", so clearing a halt that is not there emits
    // nothing. Lifting a halt does not start the queue; that takes a call of _processQueue.
    if (_haltMessage == message)
        return;
    _haltMessage = message;
    emit haltChanged(message);
}

QCoro::Task<void> DownloadManager::_loadTasksFromDatabase() {
    QPointer<DownloadManager> self(this);
    QList<DownloadTaskModel> records;
    DatabaseHelper &database = DatabaseHelper::instance();
    try {
        records = co_await database.getAllTasks();
    } catch (const std::exception &error) {
        // After a failed read the load goes on with no records, so _loaded is still set and those
        // waiting in loaded() are released.
        qWarning().noquote() << "DownloadManager: downloads not loaded:" << error.what();
        if (self)
            emit notice(QStringLiteral("فهرست دانلودهای قبلی خوانده نشد"));
    }
    if (!self || _retired)
        co_return;
    if (!database.movedAsidePath().isEmpty())
        emit notice(QStringLiteral("فهرست دانلودها آسیب دیده بود؛ نسخه‌ی آن کنار گذاشته شد و فهرست تازه‌ای ساخته شد"));
    for (const DownloadTaskModel &record : std::as_const(records)) {
        DownloadHeaders headers = co_await DownloadUrlResolver::downloadHeaders(record.url);
        // Each record waits for its headers, so the manager may have been retired, or the same
        // address added, between two records.
        if (!self || _retired)
            co_return;
        if (tasks.contains(record.url))
            continue; // added again while loading
        DownloadTask *task = _makeTask(record, std::move(headers));
        if (task->side.fileKey.isEmpty())
            task->side.fileKey = DownloadFileKey::of(record.url); // a record of an older run
        tasks.insert(record.url, task);
        order.append(record.url);
        if (DownloadPosterStore::localCopy(record.posterURL).isEmpty())
            DownloadPosterStore::keep(record.posterURL); // not waited for
        const double fraction = task->storedFraction();
        // An unpaused record with a share of 0.4 is queued again; one at 1.0 is not. A share that
        // is not finite leaves the download listed but not queued.
        if (!task->isPaused && std::isfinite(fraction) && fraction < 1.0)
            queue.append(record.url);
    }
    _loaded = true;
    emit loadedChanged();
    emit tasksChanged();
    _processQueue();
}

QString DownloadManager::_uniqueFileName(const QString &folder, const QString &name, const QString &url) const {
    // Compares absolute, cleaned paths as text, so "a/../b/x.mp4" and "b/x.mp4" count as one. This
    // works for files that do not exist yet.
    const auto same = [](const QString &a, const QString &b) {
        return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
    };
    const auto taken = [&](const QString &path) {
        // Names of other downloads count as taken even before their files are on disk; otherwise
        // two waiting downloads of "film.mp4" could be given the same path.
        for (auto it = tasks.cbegin(); it != tasks.cend(); ++it)
            if (it.key() != url && same(it.value()->filePath, path))
                return true;
        const DownloadTask *own = tasks.value(url);
        if (own && same(own->filePath, path))
            return false; // our own partial file: resume onto it
        return QFileInfo::exists(path);
    };
    return DownloadFileName::uniquePath(folder, name, taken);
}

QCoro::Task<DownloadManager::EnqueueOutcome> DownloadManager::enqueueDownload(QString url, QString fileName,
                                                                              bool isMovie, QString posterURL) {
    QPointer<DownloadManager> self(this);
    const QString resolved = co_await DownloadUrlResolver::resolve(url);
    if (!self)
        co_return EnqueueOutcome::AlreadyQueued;

    // The same file may be known under a link signed earlier: it goes on
    // with the fresh link, from the bytes already stored.
    const QString key = DownloadFileKey::of(resolved);
    // The exact address is tried first, then the file key, which finds the same file under another
    // link.
    DownloadTask *known = tasks.value(resolved);
    if (!known)
        known = _taskWithKey(key);
    if (known) {
        QPointer<DownloadTask> guard(known);
        if (known->url != resolved)
            co_await _adoptLink(known, url, resolved);
        // _adoptLink waits, so the download may have been deleted by now. It may also have
        // returned without changing anything, which is why guard->url is used below rather than
        // the resolved link.
        if (!self || !guard)
            co_return EnqueueOutcome::AlreadyQueued;
        emit enqueued(url, guard->url);
        // A finished download whose file has gone from the disk does not stop here; it falls
        // through to resumeDownload.
        if (guard->isComplete() && QFileInfo::exists(guard->filePath))
            co_return EnqueueOutcome::AlreadyComplete;
        // A paused transfer that has not ended yet still counts as running, so the pause is tested
        // too and such a download is resumed.
        if (isInQueue(guard->url) || (guard->isRunning() && !guard->isPaused))
            co_return EnqueueOutcome::AlreadyQueued;
        co_await resumeDownload(guard->url);
        co_return EnqueueOutcome::Resumed;
    }

    // The link's own file name, unless it says nothing of the film ("720.mp4"):
    // then the name the caller made from the title, season and episode.
    QString name = fileName;
    const QString segment = DownloadFileName::lastPathSegment(resolved);
    // A link that led nowhere else must have a dot in its last segment to pass for a file name:
    // "123" is refused, "film.mp4" accepted. For a link that led elsewhere any segment will do.
    const bool linkNames = resolved == url ? segment.contains(QLatin1Char('.')) : !segment.isEmpty();
    // A segment that says nothing, such as "720.mp4", is still used when the caller's name says
    // nothing either.
    if (linkNames && (!DownloadFileName::saysNothing(segment) || DownloadFileName::saysNothing(fileName)))
        name = segment;
    name = DownloadFileName::safeComponent(name);
    DownloadHeaders headers =
        co_await DownloadUrlResolver::downloadHeaders(resolved, refererFor(url, resolved));
    const QString folder = co_await _getDownloadPath();
    if (!self)
        co_return EnqueueOutcome::AlreadyQueued;
    // Both lookups are repeated because a second request for the same file may have got through
    // during the waits above.
    if (tasks.contains(resolved) || _taskWithKey(key))
        co_return EnqueueOutcome::AlreadyQueued; // added meanwhile

    const QString filePath = _uniqueFileName(folder, name, resolved);
    // Checked on the final path, before the task, its map entry or its record exist, so a refusal
    // leaves no entry to undo.
    if (!DownloadFileName::isInside(folder, filePath))
        throw DownloadManagerException(QStringLiteral("Unsafe file name"));
    // The name is read back from the chosen path, since making it unique may have changed it.
    auto *task = new DownloadTask(resolved, QFileInfo(filePath).fileName(), filePath, std::move(headers), isMovie,
                                  posterURL, nullptr, nullptr, nullptr, this);
    task->side.fileKey = key;
    _wire(task);
    // Entered before the database wait below, so that a second request arriving meanwhile finds
    // this task instead of making another.
    tasks.insert(resolved, task);
    order.append(resolved);
    emit tasksChanged();
    emit enqueued(url, resolved);

    DownloadTaskModel record = task->toModel();
    // The list shows the poster without the network later on.
    DownloadPosterStore::keep(posterURL); // not waited for
    co_await DatabaseHelper::instance().insertTask(record);
    if (!self)
        co_return EnqueueOutcome::Queued;
    // Only the pointers are compared; the task may already be deleted and must not be touched
    // here.
    if (tasks.value(resolved) != task)
        co_return EnqueueOutcome::Queued; // deleted meanwhile
    queue.append(resolved);
    _notifyQueueCountChanged();
    _setHalt(QString()); // the user asked for something new: let the queue try again
    _processQueue();
    co_return EnqueueOutcome::Queued;
}

void DownloadManager::_dropPosterIfUnused(const QString &posterURL) const {
    // Episodes of a series share their poster.
    for (const DownloadTask *task : tasks)
        if (task->posterURL == posterURL)
            return;
    // Callers take their task out of the map first, as cancelDownload and clearAllTasks do;
    // otherwise the task would count as a user of its own poster.
    DownloadPosterStore::drop(posterURL);
}

DownloadTask *DownloadManager::_taskWithKey(const QString &key) const {
    // Without this, an empty key would match the first task whose own key is empty, and two
    // unrelated files would pass for one.
    if (key.isEmpty())
        return nullptr;
    for (const QString &url : order)
        if (DownloadTask *task = tasks.value(url); task && task->side.fileKey == key)
            return task;
    return nullptr;
}

QCoro::Task<void> DownloadManager::_adoptLink(DownloadTask *task, QString url, QString resolved) {
    QPointer<DownloadManager> self(this);
    QPointer<DownloadTask> guard(task);
    const QString old = task->url;
    DownloadHeaders headers =
        co_await DownloadUrlResolver::downloadHeaders(resolved, refererFor(url, resolved));
    if (!self || !guard || tasks.value(old) != guard || tasks.contains(resolved))
        co_return; // deleted or changed meanwhile
    // There is no wait from here until the task has its new address, so the map, the order, the
    // queue and the task change together. The download keeps its place in both lists.
    tasks.remove(old);
    tasks.insert(resolved, guard);
    order.replace(order.indexOf(old), resolved);
    for (QString &waiting : queue)
        if (waiting == old)
            waiting = resolved;
    guard->url = resolved;
    guard->headers = std::move(headers);
    emit downloadUrlChanged(old, resolved);
    emit tasksChanged();
    // The new row first: the download is never without one.
    const DownloadTaskModel record = guard->toModel();
    try {
        co_await DatabaseHelper::instance().insertTask(record);
    } catch (const std::exception &error) {
        qDebug().noquote() << "DownloadManager: record not written:" << error.what();
    }
    writeLater(DatabaseHelper::instance().deleteTask(old));
}

void DownloadManager::setHeld(bool held) {
    if (_held == held)
        return;
    _held = held;
    // When the hold has just been set this returns at once; when it has been released it starts
    // the next download. A transfer already running is left alone.
    _processQueue();
}

void DownloadManager::_processQueue() {
    // Because every blocking condition is tested here, this may be called after any change. It
    // also guarantees _runStep a queue that is not empty.
    if (_retired || _held || _isProcessingQueue || _isDownloading || queue.isEmpty() || !_haltMessage.isEmpty())
        return;
    _runStep();
}

QCoro::Task<void> DownloadManager::_runStep() {
    QPointer<DownloadManager> self(this);
    // Both flags are set before the first wait, so any call of _processQueue during the transfer
    // is turned away.
    _isDownloading = true;
    _isProcessingQueue = true;
    const QString url = queue.takeFirst();
    _notifyQueueCountChanged();
    QPointer<DownloadTask> task = tasks.value(url);
    bool done = false;
    // An address with no task, or with a paused one, is skipped: done stays false and the step
    // goes straight on to the next in the queue.
    if (task && !task->isPaused) {
        _running = task;
        done = co_await task->startDownload();
        qDebug().noquote() << "DownloadManager:" << url << (done ? "complete" : "not complete");
    }
    if (!self)
        co_return;
    _running = nullptr;
    // Tested first, because a cancelled task has left the map and its record is being deleted; it
    // must be neither recorded nor announced. Its deletion was left to this step because it was
    // still running.
    if (task && task->isCancelled) {
        task->deleteLater(); // already forgotten by cancel or clear
    } else if (task && done) {
        _record(task);
        emit downloadCompleted(task->url); // a fresh link may have replaced `url` meanwhile
    } else if (task && task->failure() && !task->isPaused) {
        // Copied before pause() so that the message does not depend on what pausing leaves in the
        // task.
        const DownloadFailure failure = *task->failure();
        if (failure.haltsQueue()) {
            // Keep every byte and stop here: the next download would meet
            // the same full disk or missing folder.
            task->pause();
            _record(task);
            _setHalt(failure.message());
        }
        emit downloadFailed(task->url, failure.message());
    }
    // Cleared before the signal and the call below, since _processQueue would otherwise refuse to
    // start the next download.
    _isDownloading = false;
    _isProcessingQueue = false;
    if (_retired) {
        deleteLater();
        co_return;
    }
    emit tasksChanged();
    _processQueue();
}

void DownloadManager::pauseDownload(const QString &url) {
    DownloadTask *task = tasks.value(url);
    if (!task)
        return;
    task->pause();
    _record(task);
    // A waiting download loses its place: resuming it later puts it at the end of the queue.
    if (queue.removeAll(url) > 0)
        _notifyQueueCountChanged();
    // A running transfer ends on its own; its queue step then starts the next.
}

QCoro::Task<void> DownloadManager::resumeDownload(QString url) {
    QPointer<DownloadManager> self(this);
    QPointer<DownloadTask> task = tasks.value(url);
    if (!task)
        co_return;
    const QString folder = QFileInfo(task->filePath).absolutePath();
    if (!hasAccessToDirectory(folder)) {
        const std::optional<QString> chosen = co_await requestDirectoryAccess();
        if (!self || !task)
            co_return;
        // Thrown before the task is changed, so the download stays as it was and can be resumed
        // again.
        if (!chosen)
            throw DownloadManagerException(kDenied);
        task->filePath = _uniqueFileName(*chosen, task->fileName, url);
        task->fileName = QFileInfo(task->filePath).fileName();
    }
    // Read before resume() changes the pause state. A download paused while its transfer is still
    // ending counts as not running, so it is queued and starts after that step; one truly running
    // is not queued twice.
    const bool wasRunning = task->isRunning() && !task->isPaused;
    task->resume();
    _record(task);
    // Resuming any download lifts the halt for the whole queue, not just for the one that caused
    // it.
    _setHalt(QString());
    if (!wasRunning && !queue.contains(url)) {
        queue.append(url);
        _notifyQueueCountChanged();
    }
    _processQueue();
}

void DownloadManager::cancelDownload(const QString &url) {
    // Taken out of the map first, so late progress is no longer recorded and the poster check
    // below does not count this task.
    DownloadTask *task = tasks.take(url);
    if (!task)
        return;
    order.removeAll(url);
    task->cancel();
    if (queue.removeAll(url) > 0)
        _notifyQueueCountChanged();
    writeLater(DatabaseHelper::instance().deleteTask(url));
    _dropPosterIfUnused(task->posterURL);
    const QString filePath = task->filePath;
    // A task still transferring is in use by _runStep, which deletes it once the transfer has
    // ended.
    if (!task->isRunning())
        task->deleteLater();
    emit tasksChanged();
    emit downloadRemoved(url, filePath);
}

void DownloadManager::clearAllTasks() {
    // The list keeps the pointers once the map is emptied, which must happen before the loop so
    // that no cleared task holds on to its poster.
    const QList<DownloadTask *> all = tasks.values();
    tasks.clear();
    order.clear();
    queue.clear();
    for (DownloadTask *task : all) {
        task->cancel();
        _dropPosterIfUnused(task->posterURL);
        if (!task->isRunning())
            task->deleteLater();
    }
    // A transfer still ending keeps its queue step (and the flags) until it
    // has ended, so nothing new starts beside it.
    _notifyQueueCountChanged();
    _setHalt(QString());
    emit tasksChanged();
    // The tasks can still be read here: deleteLater() acts only when control returns to the event
    // loop.
    for (DownloadTask *task : all)
        emit downloadRemoved(task->url, task->filePath);
}

bool DownloadManager::hasAccessToDirectory(const QString &path) {
    const QDir folder(path);
    // The empty path is tested by itself because QDir takes it for the current directory, which
    // would pass as existing.
    if (path.isEmpty() || !folder.exists()) {
        qDebug().noquote() << "Directory does not exist: " + path;
        return false;
    }
    // Tries a real write instead of reading permission flags. A folder where the probe can be
    // created but not removed counts as having no access.
    QFile probe(folder.filePath(QStringLiteral(".temp_access_check")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    return probe.remove();
}

QCoro::Task<std::optional<QString>> DownloadManager::requestDirectoryAccess() {
    if (!folderPicker())
        co_return std::nullopt;
    try {
        co_return co_await folderPicker()(QStringLiteral("Please grant access to the directory"));
    } catch (const std::exception &) {
        // A picker that fails counts as cancelled, so resumeDownload reports it as a denied
        // folder.
        co_return std::nullopt;
    }
}

QCoro::Task<QString> DownloadManager::_getDownloadPath() {
    LocalStorageCore store;
    const QString key = QString::fromLatin1(StoreKeys::downloadPath);
    const nlohmann::ordered_json stored = co_await store.read(key);
    // A stored value that is not text, or is empty, counts as no folder, and the user is asked.
    if (stored.is_string() && !stored.get<std::string>().empty())
        co_return QString::fromStdString(stored.get<std::string>());
    std::optional<QString> chosen;
    if (folderPicker()) {
        try {
            chosen = co_await folderPicker()(QStringLiteral("Select a directory to save your downloads"));
        } catch (const std::exception &) {
            chosen.reset();
        }
    }
    // Nothing is stored on this way out, so the next new download asks again.
    if (!chosen || chosen->isEmpty())
        throw DownloadManagerException(kNoPath);
    co_await store.save(key, chosen->toStdString());
    co_return *chosen;
}

#include "moc_download_manager.cpp"
