#pragma once

#include <QObject>
#include <QPointer>

class DesktopNotifier;
class DownloadTask;
class TaskbarProgress;
class QWidget;

// What the landing shell shows of the download queue wherever the user is:
// the waiting count on the menu badge, a message bar for a failed download or
// a stopped queue, the running download's progress on the taskbar entry and a
// desktop notification when a file is finished. Created with the shell's
// first frame, which is also when the queue first rebuilds itself.
class DownloadShellLink : public QObject {
    Q_OBJECT
public:
    explicit DownloadShellLink(QWidget *shell);
    ~DownloadShellLink() override;

    // The system's folder dialog as the queue's folder picker.
    static void installFolderPicker();

private:
    void followRunningTask();

    QWidget *_shell;
    DesktopNotifier *_notifier;
    TaskbarProgress *_taskbar;
    QPointer<DownloadTask> _followed;
};
