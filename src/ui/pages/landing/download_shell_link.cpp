/*
 * Connects the download manager to the shell: the queue count to its badge, failures and notices
 * to error snacks, completions to desktop notifications and the running task to the taskbar
 * progress. It is a child of the shell and goes with it. At most one task is followed at a time,
 * and followRunningTask moves the connections when another one runs.
 */
#include "ui/pages/landing/download_shell_link.h"

#include "core/downloads/download_manager.h"
#include "platform/desktop/desktop_notifier.h"
#include "platform/desktop/taskbar_progress.h"
#include "ui/feedback/folder_picker.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/shell/shell_state.h"

#include <QWidget>


DownloadShellLink::DownloadShellLink(QWidget *shell)
    : QObject(shell), _shell(shell), _notifier(new DesktopNotifier(QDBusConnection::sessionBus(), this)),
      _taskbar(new TaskbarProgress(QDBusConnection::sessionBus(), this)) {
    installFolderPicker();
    DownloadManager &downloads = DownloadManager::instance();
    QPointer<QWidget> view(shell);
    // This is a plain callback, which Qt does not disconnect when an object dies, hence the
    // guarded pointer here and the reset in the destructor.
    downloads.onQueueCountChanged = [view](int count) {
        // The badge only follows the queue while the shell is there.
        if (view)
            downloadQueueCountProvider().set(count);
    };
    // The callback reports only later changes, so the present count is set by hand.
    downloadQueueCountProvider().set(downloads.queueCount());

    connect(&downloads, &DownloadManager::downloadFailed, this,
            [this](const QString &, const QString &message) { SnackMixin::showError(_shell, message); });
    connect(&downloads, &DownloadManager::notice, this,
            [this](const QString &message) { SnackMixin::showError(_shell, message); });
    connect(&downloads, &DownloadManager::downloadCompleted, this, [this](const QString &url) {
        // The signal carries just the url, so the task is looked up again and the notification is
        // skipped if it is no longer there.
        if (DownloadTask *task = DownloadManager::instance().task(url))
            _notifier->notify(QStringLiteral("دانلود کامل شد"), task->fileName);
    });
    connect(&downloads, &DownloadManager::queueChanged, this, &DownloadShellLink::followRunningTask);
    connect(&downloads, &DownloadManager::tasksChanged, this, &DownloadShellLink::followRunningTask);
    // A task may already be running when the shell is built.
    followRunningTask();
}

DownloadShellLink::~DownloadShellLink() {
    // The check comes first so that instance() is not called when there is no manager any more.
    if (DownloadManager::exists())
        DownloadManager::instance().onQueueCountChanged = nullptr;
}

void DownloadShellLink::followRunningTask() {
    DownloadTask *running = DownloadManager::instance().runningTask();
    // Both manager signals lead here, often with the same task still running; returning early
    // avoids connecting it twice.
    if (running == _followed)
        return;
    // Removes only this object's connections to the old task, so its late progress cannot move the
    // bar.
    if (_followed)
        _followed->disconnect(this);
    _followed = running;
    if (!running) {
        _taskbar->hide();
        return;
    }
    connect(running, &DownloadTask::progressChanged, this, [this](double progress) { _taskbar->setProgress(progress); });
    connect(running, &DownloadTask::stateChanged, this, [this] {
        // The bar is hidden first; if another task is running by now, the call below follows it
        // and sets its progress.
        if (_followed && !_followed->isRunning()) {
            _taskbar->hide();
            followRunningTask();
        }
    });
    // progressChanged tells only of later steps, so the bar starts from the progress already made.
    _taskbar->setProgress(running->progress());
}

void DownloadShellLink::installFolderPicker() { DownloadManager::setFolderPicker(&FolderPicker::ask); }

#include "moc_download_shell_link.cpp"
