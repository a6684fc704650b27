#pragma once

#include "core/downloads/download_list_rules.h"
#include "core/downloads/download_task.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class DiskGauge;
class DownloadRow;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

// The downloads screen: every download of the queue with its live progress,
// filtered by name and state, paused, resumed and deleted singly or in
// groups, finished files opened, and the free space of the downloads' disk.
//
// While it is shown it reads the queue once a second. A refresh only adds
// and removes the rows whose downloads came or went and tells the others
// their state; the values of a transfer reach their row directly, so the
// scroll position, the search text and the selection survive.
class DownloadStatusWidget : public QWidget {
    Q_OBJECT
public:
    using StateOption = DownloadListRules::StateOption;

    explicit DownloadStatusWidget(QWidget *parent = nullptr);
    ~DownloadStatusWidget() override;

    // Reads the queue, filters, tells the rows their state and scans the disks.
    void refresh();

    StateOption option() const { return _option; }
    void setOption(StateOption option);
    bool selectionMode() const { return _selectionMode; }
    void setSelectionMode(bool on);
    const QSet<QString> &selection() const { return _selection; }
    // Ticks or unticks "select all".
    void setAllSelected(bool selected);

    // The questions of the screen.
    void askDelete(const QString &url);
    void askDeleteSelected();
    // What a long press on the title does.
    void askDeleteAll();

    void pause(const QString &url);
    void resume(const QString &url);
    // Plays a finished download of a title in the built-in player (which
    // works offline); any other finished media file in the system's player,
    // or opens the folder of any other file.
    void open(const QString &url);

    // Opens the built-in player with route arguments (the app sets it).
    static void setPlayerOpener(std::function<void(const QVariantMap &arguments)> opener);

    // Parts, for tests.
    QList<DownloadRow *> rows() const { return _rows; }
    DownloadRow *row(const QString &url) const;
    QLabel *titleLabel() const { return _title; }
    QLabel *queueTag() const { return _queueTag; }
    QLineEdit *searchField() const { return _search; }
    QPushButton *optionButton(StateOption option) const { return _optionButtons.value(option); }
    QPushButton *groupButton() const { return _groupButton; }
    QPushButton *cancelSelectionButton() const { return _cancelSelection; }
    QPushButton *deleteSelectedButton() const { return _deleteSelected; }
    QCheckBox *selectAllBox() const { return _selectAll; }
    bool showsEmpty() const;
    QWidget *emptyView() const { return _empty; }
    QScrollArea *scrollArea() const { return _scroll; }
    QLabel *haltBanner() const { return _haltText; }
    bool showsHalt() const;
    DiskGauge *gauge() const { return _gauge; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildHeader();
    QWidget *_buildDiskPanel();
    void _scheduleRefresh();
    void _refilter();
    void _syncRows(const QList<DownloadTask *> &shown);
    void _refreshStates();
    void _updateHeader();
    void _applyWidths();
    void _scanDisks();
    void _showHalt();
    QStringList _shownUrls() const;

    QList<QPointer<DownloadTask>> _all;
    QList<DownloadRow *> _rows;
    QString _searchText;
    StateOption _option = StateOption::All;
    bool _selectionMode = false;
    QSet<QString> _selection;
    bool _refreshScheduled = false;

    QTimer *_ticker;
    QTimer *_longPress;
    QWidget *_haltStrip;
    QLabel *_haltText;
    QLabel *_title;
    QLabel *_queueTag;
    QLineEdit *_search;
    QMap<StateOption, QPushButton *> _optionButtons;
    QPushButton *_groupButton;
    QPushButton *_cancelSelection;
    QPushButton *_deleteSelected;
    QCheckBox *_selectAll;
    QWidget *_selectionControls;
    DiskGauge *_gauge;
    QStackedWidget *_stack;
    QWidget *_empty;
    QScrollArea *_scroll;
    QWidget *_listHost;
    QVBoxLayout *_listLayout;
};
