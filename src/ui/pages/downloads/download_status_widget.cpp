/*
 * Keeps a list of download rows in step with the shared queue and turns clicks into queue
 * commands. Data runs one way: refresh() copies the queue's tasks into _all, _refilter() picks
 * those that pass the search text and the state option, _syncRows() matches rows to them, and then
 * the row states and the header are derived from _rows and _selection. Queue signals, the ticker
 * and the commands lead into that same path, so no handler patches the list by hand. Deletions run
 * asynchronously behind a question, so their callbacks work on the state found when the answer
 * arrives.
 */
#include "ui/pages/downloads/download_status_widget.h"

#include "core/downloads/database_helper.h"
#include "core/downloads/download_manager.h"
#include "core/downloads/download_task.h"
#include "core/offline/offline_catalog.h"
#include "core/offline/offline_playback.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/svg_icon.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/downloads/confirm_dialog.h"
#include "ui/pages/downloads/disk_gauge.h"
#include "ui/pages/downloads/download_row.h"
#include "ui/pages/downloads/tick_box.h"
#include "ui/style/style_constants.h"

#include <QCheckBox>
#include <QDebug>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace DownloadListRules;

namespace {

// The opener sits in a function-local static, built at the first call, so it can be set before any
// screen exists and does not depend on the start order of globals. The reference serves both for
// assigning and for calling; while nothing is set it tests false and open() goes to the system
// instead.
std::function<void(const QVariantMap &)> &playerOpener() {
    static std::function<void(const QVariantMap &)> opener;
    return opener;
}


constexpr int kTickMs = 1000;
// How long the title must be held: a release after 400 ms stops the timer and nothing is asked,
// while a press still held at 600 ms brings up the question to delete everything.
constexpr int kLongPressMs = 600;
constexpr int kGaugeDiameter = 132;
constexpr int kPillHeight = 34;

const QString kDeleteTitle = QStringLiteral("تأیید حذف");
const QString kDelete = QStringLiteral("حذف");
const QString kCancel = QStringLiteral("لغو");

DownloadManager &queue() {
    return DownloadManager::instance();
}

// A refused folder on resume shows nothing: the row keeps its state.
QCoro::Task<void> resumeQuietly(QString url) {
    // The address is a by-value parameter because the coroutine's frame must own it across the
    // suspension; the reference that resume() was given may be gone by the time the download
    // answers.
    try {
        co_await DownloadManager::instance().resumeDownload(url);
    } catch (const std::exception &error) {
        qDebug().noquote() << "Resuming the download failed: " + QString::fromUtf8(error.what());
    }
}

// The records go first, then every transfer and file; when the records
// cannot be deleted the files stay, so that the list and the disk agree at
// the next start.
QCoro::Task<void> deleteEverything() {
    try {
        co_await DatabaseHelper::instance().deleteAllTasks();
    } catch (const std::exception &error) {
        qWarning().noquote() << "Deleting the download records failed: " + QString::fromUtf8(error.what());
        // Leaving here still ends the coroutine normally, so the refresh that askDeleteAll()
        // attached to it runs after a failure as well as after a success.
        co_return;
    }
    DownloadManager::instance().clearAllTasks();
}

QPushButton *pillButton(const QString &text, const char *name, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(StyleConstants::textCaptionBold().font);
    button->setFixedHeight(kPillHeight);
    return button;
}

const QString kOptionStyle = QStringLiteral(
    "QPushButton { color: white; background: #161D27; border: none; border-radius: 10px; padding: 0 14px; }"
    "QPushButton:hover { background: #222A35; }"
    "QPushButton:checked { background: #FF437E; }");
const QString kOutlineStyle = QStringLiteral(
    "QPushButton { color: white; background: transparent; border: 1px solid #3F3F3F; border-radius: 10px; "
    "padding: 0 14px; }"
    "QPushButton:hover { background: #161D27; }");
const QString kPinkStyle = QStringLiteral(
    "QPushButton { color: white; background: #FF437E; border: none; border-radius: 10px; padding: 0 14px; }");
} // namespace

// Builds the parts first and connects the queue last. The widget pointers have no default values,
// so whatever _updateHeader() touches (the stack, the option buttons, the selection controls) must
// exist before it is called at the end. The queue's tasks are not read here: that waits for the
// first showEvent() or a queue signal.
DownloadStatusWidget::DownloadStatusWidget(QWidget *parent)
    : QWidget(parent), _ticker(new QTimer(this)), _longPress(new QTimer(this)) {
    setObjectName(QStringLiteral("DownloadStatusWidget"));
    // The catalogue follows the queue from now on, so a download deleted here
    // takes its caption and audio files along (offline too).
    OfflineCatalog::instance();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 16);
    column->setSpacing(14);

    // The queue's halt (disk full, folder gone) stands on top while it holds.
    _haltStrip = new QWidget(this);
    _haltStrip->setObjectName(QStringLiteral("haltStrip"));
    _haltStrip->setAttribute(Qt::WA_StyledBackground);
    // The selector names the strip by its object name, so the red background does not pass on to
    // the icon and the label inside it.
    _haltStrip->setStyleSheet(
        QStringLiteral("QWidget#haltStrip { background: #ED6167; border-radius: 10px; }"));
    auto *haltLine = new QHBoxLayout(_haltStrip);
    haltLine->setContentsMargins(14, 10, 14, 10);
    haltLine->setSpacing(10);
    auto *haltIcon = new QLabel(_haltStrip);
    haltIcon->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/error.svg"), QSize(20, 20), 2.0));
    haltLine->addWidget(haltIcon);
    _haltText = new QLabel(_haltStrip);
    _haltText->setObjectName(QStringLiteral("haltMessage"));
    // The message comes from the queue and may contain characters such as "<"; plain text shows
    // them as they are instead of reading them as markup.
    _haltText->setTextFormat(Qt::PlainText);
    _haltText->setWordWrap(true);
    StyleConstants::textSubTitleBold().applyTo(_haltText);
    haltLine->addWidget(_haltText, 1);
    _haltStrip->hide();
    column->addWidget(_haltStrip);

    auto *top = new QHBoxLayout();
    top->setSpacing(20);
    top->addWidget(_buildHeader(), 1);
    top->addWidget(_buildDiskPanel(), 0, Qt::AlignTop);
    column->addLayout(top);

    _stack = new QStackedWidget(this);
    _empty = LoadingMixin::entryEmpty(QStringLiteral("لیست دانلود خالیه!"), _stack);
    _stack->addWidget(_empty);
    _scroll = makeSlimScrollArea(_stack);
    _scroll->setObjectName(QStringLiteral("downloadsScroll"));
    _listHost = new QWidget(_scroll);
    auto *hostColumn = new QVBoxLayout(_listHost);
    hostColumn->setContentsMargins(0, 0, 6, 0);
    hostColumn->setSpacing(0);
    // The rows get a layout of their own, apart from the stretch, so that a row's index in _rows
    // is also its index in the layout. The stretch in the outer column takes the spare height and
    // keeps a short list at the top.
    _listLayout = new QVBoxLayout();
    _listLayout->setSpacing(10);
    hostColumn->addLayout(_listLayout);
    hostColumn->addStretch(1);
    _scroll->setWidget(_listHost);
    _stack->addWidget(_scroll);
    column->addWidget(_stack, 1);

    // The ticker is only set up here; showEvent() starts it and hideEvent() stops it.
    _ticker->setInterval(kTickMs);
    connect(_ticker, &QTimer::timeout, this, &DownloadStatusWidget::refresh);
    _longPress->setSingleShot(true);
    _longPress->setInterval(kLongPressMs);
    connect(_longPress, &QTimer::timeout, this, &DownloadStatusWidget::askDeleteAll);

    DownloadManager &manager = queue();
    connect(&manager, &DownloadManager::tasksChanged, this, &DownloadStatusWidget::_scheduleRefresh);
    connect(&manager, &DownloadManager::queueChanged, this, &DownloadStatusWidget::_scheduleRefresh);
    connect(&manager, &DownloadManager::loadedChanged, this, &DownloadStatusWidget::_scheduleRefresh);
    // A halt touches nothing but the strip, so it is shown at once instead of waiting for a
    // scheduled refresh of the whole list.
    connect(&manager, &DownloadManager::haltChanged, this, &DownloadStatusWidget::_showHalt);

    // Brings the header to its starting state: with no rows yet the empty view is current, and the
    // selection controls are hidden because selection mode is off.
    _updateHeader();
}

DownloadStatusWidget::~DownloadStatusWidget() {
    _ticker->stop();
}

QWidget *DownloadStatusWidget::_buildHeader() {
    auto *header = new QWidget(this);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *titleLine = new QHBoxLayout();
    titleLine->setSpacing(12);
    _title = new QLabel(QStringLiteral("دانلود ها"), header);
    _title->setObjectName(QStringLiteral("appBarTitle"));
    StyleConstants::textSemiHeader().applyTo(_title);
    // A label has no signal for being pressed, so the long press is recognised in eventFilter().
    _title->installEventFilter(this);
    titleLine->addWidget(_title);
    _queueTag = new QLabel(header);
    _queueTag->setObjectName(QStringLiteral("queueCount"));
    _queueTag->setTextFormat(Qt::PlainText);
    StyleConstants::textCaptionBold().applyTo(_queueTag);
    _queueTag->setStyleSheet(
        QStringLiteral("QLabel { background: #0C62EB; border-radius: 11px; padding: 2px 10px; }"));
    _queueTag->hide();
    titleLine->addWidget(_queueTag, 0, Qt::AlignVCenter);
    titleLine->addStretch(1);
    column->addLayout(titleLine);

    _search = new QLineEdit(header);
    _search->setObjectName(QStringLiteral("search"));
    _search->setPlaceholderText(QStringLiteral("جستجو بر اساس عنوان..."));
    _search->setFixedWidth(380);
    _search->setFixedHeight(42);
    _search->setClearButtonEnabled(true);
    _search->setFont(StyleConstants::textSubTitle().font);
    _search->addAction(
        QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/search-normal.svg"), QSize(18, 18), 2.0)),
        QLineEdit::LeadingPosition);
    _search->setStyleSheet(QStringLiteral(
        "QLineEdit { color: white; background: #161D27; border: 1px solid #303032; border-radius: 10px; "
        "padding: 0 8px; }"
        "QLineEdit:focus { border-color: #FF437E; }"));
    // Typing filters the tasks already held in _all; neither the queue nor the disks are read
    // again for a keystroke.
    connect(_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        _searchText = text;
        _refilter();
    });
    column->addWidget(_search, 0, Qt::AlignLeading);

    auto *options = new QHBoxLayout();
    options->setSpacing(8);
    auto *show = new QLabel(QStringLiteral("نمایش:"), header);
    StyleConstants::textSubTitleSemiWhite().applyTo(show);
    options->addWidget(show);
    for (StateOption option : stateOptions()) {
        QPushButton *button = pillButton(optionText(option), "stateOption", header);
        button->setCheckable(true);
        button->setChecked(option == _option);
        button->setStyleSheet(kOptionStyle);
        // The option is captured by value because the click comes long after the loop has ended.
        // The buttons form no exclusive group: clicking the one already checked unticks it, and
        // the header update that follows setOption() ticks it again. Since clicked() is not
        // emitted by setChecked(), that update does not lead back here.
        connect(button, &QPushButton::clicked, this, [this, option] { setOption(option); });
        _optionButtons.insert(option, button);
        options->addWidget(button);
    }
    options->addStretch(1);

    // The list's group actions, at the far end of the filters.
    _groupButton = pillButton(QStringLiteral("انجام عملیات گروهی"), "groupAction", header);
    _groupButton->setStyleSheet(kOutlineStyle);
    connect(_groupButton, &QPushButton::clicked, this, [this] { setSelectionMode(true); });
    options->addWidget(_groupButton);
    // One container holds the three selection controls, so that a single setVisible() swaps them
    // with the group button.
    _selectionControls = new QWidget(header);
    _selectionControls->setFixedHeight(kPillHeight);
    auto *selectionLine = new QHBoxLayout(_selectionControls);
    selectionLine->setContentsMargins(0, 0, 0, 0);
    selectionLine->setSpacing(8);
    _selectAll = new TickBox(QStringLiteral("انتخاب همه"), _selectionControls);
    _selectAll->setObjectName(QStringLiteral("selectAll"));
    StyleConstants::textCaptionBold().applyTo(_selectAll);
    // clicked() hands over the box's new state and comes from the user's action, not from the
    // setChecked() in _updateHeader(), so setting the box from the selection does not change the
    // selection.
    connect(_selectAll, &QCheckBox::clicked, this, &DownloadStatusWidget::setAllSelected);
    selectionLine->addWidget(_selectAll);
    _deleteSelected = pillButton(QStringLiteral("حذف آیتم ها"), "deleteSelected", _selectionControls);
    _deleteSelected->setStyleSheet(kPinkStyle);
    connect(_deleteSelected, &QPushButton::clicked, this, &DownloadStatusWidget::askDeleteSelected);
    selectionLine->addWidget(_deleteSelected);
    _cancelSelection = pillButton(kCancel, "cancelSelection", _selectionControls);
    _cancelSelection->setStyleSheet(kOutlineStyle);
    connect(_cancelSelection, &QPushButton::clicked, this, [this] { setSelectionMode(false); });
    selectionLine->addWidget(_cancelSelection);
    options->addWidget(_selectionControls);
    column->addLayout(options);
    return header;
}

QWidget *DownloadStatusWidget::_buildDiskPanel() {
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("diskPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("QWidget#diskPanel { background: #161D27; border-radius: 16px; }"));
    panel->setFixedWidth(200);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 10, 14, 12);
    column->setSpacing(8);
    auto *title = new QLabel(QStringLiteral("فضای دیسک"), panel);
    StyleConstants::textSubTitleBold().applyTo(title);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    _gauge = new DiskGauge(kGaugeDiameter, panel);
    column->addWidget(_gauge, 0, Qt::AlignHCenter);
    return panel;
}

// The list is read before the first tick, otherwise it would be up to a second old on appearing.
// The widths are applied again because the window may have been resized while this screen was
// hidden.
void DownloadStatusWidget::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    refresh();
    _applyWidths();
    _ticker->start();
}

// Stopping the long press keeps its question from opening after the screen has been left. Queue
// signals are still followed while hidden; just the polling rests.
void DownloadStatusWidget::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    _ticker->stop();
    _longPress->stop();
}

void DownloadStatusWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _applyWidths();
}

// Watches the title without consuming its events: the base class's answer is returned, so the
// label handles them as usual. Moving off the title counts as letting go.
bool DownloadStatusWidget::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _title) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            _longPress->start();
        else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Leave)
            _longPress->stop();
    }
    return QWidget::eventFilter(watched, event);
}

void DownloadStatusWidget::_scheduleRefresh() {
    // Several queue signals of one command give one refresh.
    if (_refreshScheduled)
        return;
    // When one command emits both tasksChanged and queueChanged, the first sets the flag and the
    // second returns above. The zero timer runs once control is back in the event loop, when the
    // command has finished. The flag is cleared before refresh(), so a signal arriving during the
    // refresh can schedule another.
    _refreshScheduled = true;
    QTimer::singleShot(0, this, [this] {
        _refreshScheduled = false;
        refresh();
    });
}

// _all must be filled first, since both the filter and the disk scan read it. It holds guarded
// pointers: a task destroyed before the next refresh turns null and is skipped.
void DownloadStatusWidget::refresh() {
    _all.clear();
    for (DownloadTask *task : queue().activeDownloads())
        _all.append(task);
    _refilter();
    _scanDisks();
    _showHalt();
}

void DownloadStatusWidget::_refilter() {
    QList<DownloadTask *> shown;
    for (const QPointer<DownloadTask> &task : _all) {
        if (!task)
            continue;
        if (isShown(_searchText, _option, task->fileName, task->isPaused,
                    listProgress(task->bytesDownloaded, task->totalBytes)))
            shown.append(task);
    }
    // The rows come first, because the states and the header are both worked out from _rows.
    _syncRows(shown);
    _refreshStates();
    _updateHeader();
}

// Reuses rows by the identity of their task. With rows for A, B, C and tasks A, C, D to show, A
// and C are taken out of unused, D gets a new row, and B, left over in unused, is deleted. A row
// whose task has been destroyed matches none of the tasks and goes the same way.
void DownloadStatusWidget::_syncRows(const QList<DownloadTask *> &shown) {
    QList<DownloadRow *> next;
    QList<DownloadRow *> unused = _rows;
    bool created = false;
    for (DownloadTask *task : shown) {
        DownloadRow *found = nullptr;
        for (DownloadRow *row : unused)
            if (row->task() == task) {
                found = row;
                break;
            }
        if (found) {
            unused.removeOne(found);
        } else {
            found = new DownloadRow(task, _listHost);
            connect(found, &DownloadRow::deleteRequested, this, &DownloadStatusWidget::askDelete);
            connect(found, &DownloadRow::pauseRequested, this, &DownloadStatusWidget::pause);
            connect(found, &DownloadRow::resumeRequested, this, &DownloadStatusWidget::resume);
            connect(found, &DownloadRow::openRequested, this, &DownloadStatusWidget::open);
            // The ticks are kept here by address rather than read from the rows, so a row can be
            // deleted and made anew without losing its tick.
            connect(found, &DownloadRow::selectionToggled, this, [this](const QString &url, bool selected) {
                if (selected)
                    _selection.insert(url);
                else
                    _selection.remove(url);
                _updateHeader();
            });
            created = true;
        }
        next.append(found);
    }
    for (DownloadRow *row : unused)
        delete row;
    // Compares the row pointers in order. A mere removal (A, B, C to A, C) also counts as a
    // change, which matters because _rows must let go of the deleted row below.
    if (next == _rows)
        return;
    // Only a change of the set or of its order touches the layout.
    for (DownloadRow *row : next)
        _listLayout->removeWidget(row);
    // All kept rows have left the layout by now, so inserting at 0, 1, 2 reproduces the order of
    // next. show() is needed because a child added to a parent that is already visible stays
    // hidden until told otherwise.
    for (int i = 0; i < next.size(); ++i) {
        _listLayout->insertWidget(i, next.at(i));
        next.at(i)->show();
    }
    _rows = next;
    // A new row starts with its default arrangement and knows nothing of the window; the rows kept
    // were given their widths earlier.
    if (created)
        _applyWidths();
}

// The queue's answer and the selection are handed over before refreshState(), so the row holds
// them when it reads its task.
void DownloadStatusWidget::_refreshStates() {
    DownloadManager &manager = queue();
    for (DownloadRow *row : _rows) {
        row->setQueued(manager.isInQueue(row->url()));
        row->setSelection(_selectionMode, _selection.contains(row->url()));
        row->refreshState();
    }
}

// These are the rows that passed the filter, in display order. "Select all" and the group deletion
// work from this list, which ties them to what the user can see.
QStringList DownloadStatusWidget::_shownUrls() const {
    QStringList urls;
    for (DownloadRow *row : _rows)
        urls.append(row->url());
    return urls;
}

void DownloadStatusWidget::_updateHeader() {
    const int waiting = queue().queueCount();
    _queueTag->setVisible(waiting > 0);
    _queueTag->setText(QString::number(waiting) + QStringLiteral(" در صف"));
    for (auto it = _optionButtons.cbegin(); it != _optionButtons.cend(); ++it)
        it.value()->setChecked(it.key() == _option);
    _groupButton->setVisible(!_selectionMode);
    _selectionControls->setVisible(_selectionMode);
    {
        // setChecked() emits toggled() when the value changes; the blocker silences it for this
        // block alone. The tick is derived from the selection and the shown rows at each update,
        // not stored.
        const QSignalBlocker quiet(_selectAll);
        _selectAll->setChecked(selectAllTicked(_selection, _shownUrls()));
    }
    // The empty view also appears when downloads exist but the search or the state option lets
    // none through.
    _stack->setCurrentWidget(_rows.isEmpty() ? _empty : static_cast<QWidget *>(_scroll));
}

// The arrangement depends on the width of the whole window, not of this widget, so all rows switch
// together.
void DownloadStatusWidget::_applyWidths() {
    const int width = window()->width();
    for (DownloadRow *row : _rows)
        row->setWidths(speedSideBySide(width), progressInRow(width));
}

void DownloadStatusWidget::_scanDisks() {
    // Paths come from all downloads, not just the shown ones, so filtering does not change the
    // gauge.
    QStringList paths;
    for (const QPointer<DownloadTask> &task : _all)
        if (task)
            paths.append(task->filePath);
    // With no downloads, or when the scan finds nothing, the panel keeps its values.
    if (const std::optional<DiskReading> reading =
            lootDisks(paths, paths.isEmpty() ? QList<Volume>() : scanVolumes()))
        _gauge->setReading(reading->usedPercent, reading->freeText);
}

void DownloadStatusWidget::_showHalt() {
    const QString message = queue().haltMessage();
    _haltText->setText(message);
    _haltStrip->setVisible(!message.isEmpty());
}

// isHidden() reads the strip's own flag. isVisible() would also be false whenever the screen
// itself is not on display, even during a halt.
bool DownloadStatusWidget::showsHalt() const {
    return !_haltStrip->isHidden();
}

bool DownloadStatusWidget::showsEmpty() const {
    return _stack->currentWidget() == _empty;
}

// Gives null for a download that the filter leaves out, even though it is still in the queue.
DownloadRow *DownloadStatusWidget::row(const QString &url) const {
    for (DownloadRow *row : _rows)
        if (row->url() == url)
            return row;
    return nullptr;
}

void DownloadStatusWidget::setOption(StateOption option) {
    _option = option;
    _refilter();
}

// The ticks are dropped on entering as well as on leaving, so a new round starts with nothing
// selected.
void DownloadStatusWidget::setSelectionMode(bool on) {
    _selectionMode = on;
    _selection.clear();
    _refreshStates();
    _updateHeader();
}

// Clearing first also drops ticks on rows that are filtered out: with C selected but hidden and A
// and B shown, ticking gives A and B, and unticking gives an empty selection.
void DownloadStatusWidget::setAllSelected(bool selected) {
    _selection.clear();
    if (selected)
        for (const QString &url : _shownUrls())
            _selection.insert(url);
    _refreshStates();
    _updateHeader();
}

void DownloadStatusWidget::pause(const QString &url) {
    queue().pauseDownload(url);
    refresh();
}

void DownloadStatusWidget::resume(const QString &url) {
    // The task begins to run at once, so the refresh below shows the state right after the
    // request, and the connected one shows the outcome. As resumeQuietly() catches standard
    // exceptions, a refused resume leads to that second refresh too. With this as context, the
    // callback is dropped if the screen is gone.
    QCoro::connect(resumeQuietly(url), this, [this] { refresh(); });
    refresh();
}

void DownloadStatusWidget::setPlayerOpener(std::function<void(const QVariantMap &)> opener) {
    playerOpener() = std::move(opener);
}

void DownloadStatusWidget::open(const QString &url) {
    DownloadTask *task = queue().task(url);
    if (!task)
        return;
    // The built-in player is used when an opener is set and the download yields arguments for it;
    // if either is missing, control falls through to the system's handler.
    if (playerOpener()) {
        if (const std::optional<QVariantMap> arguments = OfflinePlayback::argumentsForDownload(url)) {
            playerOpener()(*arguments);
            return;
        }
    }
    const QString target = openTarget(task->filePath);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(target)))
        qDebug().noquote() << "Opening the download failed: " + target;
}

// The question does not block: the function returns while it is open, so the lambda keeps its own
// copy of the address. Until the answer is yes, nothing is touched.
void DownloadStatusWidget::askDelete(const QString &url) {
    QCoro::connect(
        ConfirmDialog::ask(window(), kDeleteTitle,
                           QStringLiteral("این عملیات فایل را نیز حذف خواهد کرد. آیا مطمئن هستید؟"), kDelete,
                           kCancel),
        this, [this, url](bool confirmed) {
            if (!confirmed)
                return;
            queue().cancelDownload(url);
            // The address is taken out of the selection too, or it would go on counting there
            // after its download is gone.
            _selection.remove(url);
            refresh();
        });
}

void DownloadStatusWidget::askDeleteSelected() {
    // Ticked rows that the filter now hides are not targets: with A selected and just B shown, the
    // user gets the notice that nothing is selected, and its answer is ignored.
    if (groupDeletionTargets(_selection, _shownUrls()).isEmpty()) {
        QCoro::connect(ConfirmDialog::ask(window(), QStringLiteral("حذف دستهجمعی"),
                                          QStringLiteral("هیچ آیتمی انتخاب نشده است"), QStringLiteral("باشه"),
                                          QString()),
                       this, [](bool) {});
        return;
    }
    QCoro::connect(
        ConfirmDialog::ask(window(), kDeleteTitle,
                           QStringLiteral("این عملیات فایلها را نیز حذف خواهد کرد. آیا مطمئن هستید؟"),
                           kDelete, kCancel),
        this, [this](bool confirmed) {
            // A refusal leaves selection mode and the ticks as they were, so the user can adjust
            // the choice.
            if (!confirmed)
                return;
            // What is selected and shown when the answer comes.
            for (const QString &url : groupDeletionTargets(_selection, _shownUrls()))
                queue().cancelDownload(url);
            // The fields are set directly instead of through setSelectionMode(), as the refresh()
            // below updates the row states and the header anyway.
            _selectionMode = false;
            _selection.clear();
            refresh();
        });
}

void DownloadStatusWidget::askDeleteAll() {
    _longPress->stop();
    QCoro::connect(
        ConfirmDialog::ask(window(), kDeleteTitle,
                           QStringLiteral("آیا مطمئن هستید که میخواهید تمام دانلودها را حذف کنید؟"), kDelete,
                           kCancel),
        this, [this](bool confirmed) {
            if (!confirmed)
                return;
            // A second asynchronous step: the list is read again when the deletion has ended, not
            // when it has merely been started.
            QCoro::connect(deleteEverything(), this, [this] { refresh(); });
        });
}

#include "moc_download_status_widget.cpp"
