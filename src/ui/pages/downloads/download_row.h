#pragma once

#include "core/downloads/download_list_rules.h"
#include "core/downloads/download_task.h"

#include <QPointer>
#include <QWidget>

class NetworkImage;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;

// The bar under a row's percentage.
class DownloadProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit DownloadProgressBar(QWidget *parent = nullptr);
    void setFill(double fill);
    double fill() const { return _fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double _fill = 0;
};

// One download of the list. It follows its task by itself: progress, speed,
// time left and failure change the labels in place as the transfer reports
// them. The screen tells it what only the queue knows (waiting or not), the
// selection, and the window's width.
class DownloadRow : public QWidget {
    Q_OBJECT
public:
    enum class Action { None, Pause, Continue, Retry };

    DownloadRow(DownloadTask *task, QWidget *parent = nullptr);

    DownloadTask *task() const { return _task; }
    // The download's address now: a link signed afresh replaces it.
    QString url() const { return _task ? _task->url : _url; }

    void setQueued(bool queued);
    void setSelection(bool selectionMode, bool selected);
    void setWidths(bool speedSideBySide, bool progressInRow);
    // Reads the task's state again (the screen calls it every second).
    void refreshState();

    DownloadListRules::RowState state() const { return _state; }
    Action action() const { return _action; }
    bool speedSideBySide() const { return _speedSideBySide; }
    bool progressInRow() const { return _progressInRow; }

    // Parts, for the screen's tests.
    QPushButton *deleteButton() const { return _delete; }
    QCheckBox *selectBox() const { return _select; }
    QPushButton *actionButton() const { return _actionButton; }
    QLabel *speedLabel() const { return _speed; }
    QLabel *timeLabel() const { return _time; }
    QLabel *percentLabel() const { return _percent; }
    DownloadProgressBar *bar() const { return _bar; }
    QWidget *finishedMark() const { return _finished; }
    QLabel *sizeLabel() const { return _size; }
    QLabel *queueTag() const { return _queueTag; }
    QLabel *nameLabel() const { return _name; }
    QLabel *kindLabel() const { return _kind; }
    QLabel *statusLabel() const { return _status; }
    // The whole state line (the label may show it cut short).
    QString statusText() const { return _statusText; }
    NetworkImage *poster() const { return _poster; }
    QWidget *playMark() const { return _playMark; }

signals:
    void deleteRequested(const QString &url);
    void pauseRequested(const QString &url);
    void resumeRequested(const QString &url);
    void selectionToggled(const QString &url, bool selected);
    void openRequested(const QString &url);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildSpeed();
    QWidget *_buildProgress();
    QWidget *_buildDetails();
    QWidget *_buildPoster();
    void _showProgress(double progress);
    void _showSize();
    void _fitTexts();
    void _setStatus(const QString &text, bool failure);

    QPointer<DownloadTask> _task;
    QString _url;
    QString _fileName;
    QString _statusText;
    bool _queued = false;
    bool _selectionMode = false;
    bool _speedSideBySide = true;
    bool _progressInRow = true;
    DownloadListRules::RowState _state = DownloadListRules::RowState::Idle;
    Action _action = Action::None;

    QStackedWidget *_leading;
    QPushButton *_delete;
    QCheckBox *_select;
    QPushButton *_actionButton;
    QWidget *_speedBox;
    QBoxLayout *_speedLayout;
    QLabel *_speed;
    QLabel *_time;
    QStackedWidget *_progressStack;
    QWidget *_progressBox;
    QBoxLayout *_progressLayout;
    QLabel *_percent;
    DownloadProgressBar *_bar;
    QWidget *_finished;
    QLabel *_size;
    QLabel *_queueTag;
    QLabel *_name;
    QLabel *_kind;
    QLabel *_status;
    NetworkImage *_poster = nullptr;
    QWidget *_playMark = nullptr;
};
