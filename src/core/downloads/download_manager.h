#pragma once

#include "core/downloads/download_task.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

// A refusal of the queue that the caller shows: "No download path selected."
// or "Permission denied to access directory".
class DownloadManagerException : public std::runtime_error {
public:
    explicit DownloadManagerException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The one download queue of the process. Runs the queued downloads strictly
// one at a time in the order they came, records every download in the
// download database so that the next start rebuilds them and resumes what was
// running or waiting, and carries out the user's pause, resume and delete.
//
// A failure of the download folder (disk full, not writable, gone) pauses the
// download that met it and halts the queue with a message until the user
// resumes a download; any other failure leaves that download failed (with its
// failure on the task) and the queue goes on with the next one.
class DownloadManager : public QObject {
    Q_OBJECT
public:
    // What enqueueDownload did with an address the queue already knew.
    enum class EnqueueOutcome {
        Queued,          // a new download
        Resumed,         // it was paused or had failed: it waits again
        AlreadyQueued,   // it is waiting or running already
        AlreadyComplete, // its file is complete; nothing was done
    };

    // Asks the user for a folder (title shown on the picker); none when cancelled.
    using FolderPicker = std::function<QCoro::Task<std::optional<QString>>(QString title)>;

    static DownloadManager &instance();
    static bool exists();

    // The picker used by every instance (the app sets the system's dialog).
    static void setFolderPicker(FolderPicker picker);

    // Resolves the link, names and records the download and queues it.
    // Throws DownloadManagerException("No download path selected.") when no
    // folder is stored and the user picks none.
    QCoro::Task<EnqueueOutcome> enqueueDownload(QString url, QString fileName, bool isMovie, QString posterURL);
    void pauseDownload(const QString &url);
    // Throws DownloadManagerException("Permission denied to access directory")
    // when the folder is not writable and the user picks no other.
    QCoro::Task<void> resumeDownload(QString url);
    // Stops the download, deletes its file and its record.
    void cancelDownload(const QString &url);
    // Stops every download and deletes every file; the caller has deleted
    // the records first (DatabaseHelper::deleteAllTasks).
    void clearAllTasks();

    bool isInQueue(const QString &url) const;
    int queueCount() const { return int(queue.size()); }
    // Every known download in the order they were added (a fresh list).
    QList<DownloadTask *> activeDownloads() const;
    DownloadTask *task(const QString &url) const;
    // The download being transferred now, if any.
    DownloadTask *runningTask() const { return _running; }

    // Set while a failure of the download folder holds the queue.
    const QString &haltMessage() const { return _haltMessage; }

    static bool hasAccessToDirectory(const QString &path);
    QCoro::Task<std::optional<QString>> requestDirectoryAccess();
    QCoro::Task<QString> _getDownloadPath();

    // While held (the service cannot be reached), no download starts: those
    // waiting keep their places, and the queue moves on when the hold is let go.
    void setHeld(bool held);
    bool held() const { return _held; }

    // Told the number of waiting downloads after every change of the queue.
    std::function<void(int)> onQueueCountChanged;

    // For tests and benchmarks: forgets the instance (its tasks stop) so the
    // next instance() rebuilds from the database. The returned task ends when
    // the rebuild of the new instance has been loaded.
    static void resetForTesting();
    // Resolves when the start-up rebuild has been read.
    QCoro::Task<void> loaded();

signals:
    // A download was added or removed.
    void tasksChanged();
    // The waiting list changed (count, order).
    void queueChanged(int count);
    void downloadCompleted(const QString &url);
    // A request to queue `requestedUrl` ended with the download `taskUrl`
    // (the resolved address) known to the queue, new or not.
    void enqueued(const QString &requestedUrl, const QString &taskUrl);
    // A download's address changed to a fresh link of the same file.
    void downloadUrlChanged(const QString &oldUrl, const QString &newUrl);
    // A download and its file were deleted (singly or all at once).
    void downloadRemoved(const QString &url, const QString &filePath);
    // A download failed; message in Persian.
    void downloadFailed(const QString &url, const QString &message);
    void haltChanged(const QString &message);
    // Something the user must know that concerns no one download (Persian).
    void notice(const QString &message);
    void loadedChanged();

private:
    DownloadManager();
    ~DownloadManager() override;

    QCoro::Task<void> _loadTasksFromDatabase();
    void _processQueue();
    QCoro::Task<void> _runStep();
    void _notifyQueueCountChanged();
    DownloadTask *_makeTask(const DownloadTaskModel &record, DownloadHeaders headers);
    void _wire(DownloadTask *task);
    void _record(DownloadTask *task);
    void _setHalt(const QString &message);
    QString _uniqueFileName(const QString &folder, const QString &name, const QString &url) const;
    // Deletes the poster's local copy when no download shows it any more.
    void _dropPosterIfUnused(const QString &posterURL) const;
    // The download of the file with this key (DownloadFileKey), if any.
    DownloadTask *_taskWithKey(const QString &key) const;
    // Makes `resolved`, a fresh link of the task's file, its address.
    QCoro::Task<void> _adoptLink(DownloadTask *task, QString url, QString resolved);

    QList<QString> order;               // insertion order of tasks
    QMap<QString, DownloadTask *> tasks; // owned (children of this object)
    QStringList queue;
    bool _isDownloading = false;
    bool _isProcessingQueue = false;
    QPointer<DownloadTask> _running;
    QString _haltMessage;
    bool _loaded = false;
    bool _retired = false;
    bool _held = false;

    static DownloadManager *_instance;
};
