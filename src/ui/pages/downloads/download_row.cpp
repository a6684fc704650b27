/*
 * Shows one download as a row of columns and keeps it in step with its task. The constructor
 * builds the columns, connects the task's signals and then fills in the first values.
 * refreshState() is the centre: from the task and the queued flag it works out _state and _action,
 * which decide the button, the status line, the finished look, the border and what a click does.
 * Clicks change nothing on the task here; they leave as signals for the owner to act on.
 */
#include "ui/pages/downloads/download_row.h"

#include "ui/pages/downloads/tick_box.h"

#include "core/downloads/download_poster_store.h"
#include "core/downloads/download_task.h"
#include "ui/controls/image_loader.h"
#include "ui/controls/network_image.h"
#include "ui/controls/svg_icon.h"
#include "ui/style/style_constants.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

using namespace DownloadListRules;

namespace {

// Fixed widths keep the columns of separate rows in line; the progress column has none and takes
// the space that is left.
constexpr int kLeadingWidth = 32;
constexpr int kActionWidth = 104;
constexpr int kSpeedWideWidth = 200;
constexpr int kSpeedNarrowWidth = 104;
constexpr int kDetailsWidth = 300;
constexpr QSize kPoster(58, 82);
const QColor kFailureRed = QColor::fromRgba(0xFFED6167);

// A label for text that comes from the transfer or the file system: plain
// text, read in its own direction ("1.50 MB/s" and "Show.S01E05.mkv" left to
// right inside the right-to-left screen).
QLabel *plainLabel(const QString &text, const TextStyle &style, QWidget *parent, const char *name,
                   Qt::LayoutDirection direction = Qt::LayoutDirectionAuto) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    // Before the text: a label lays out its text for the direction it has then.
    if (direction != Qt::LayoutDirectionAuto)
        label->setLayoutDirection(direction);
    label->setText(text);
    style.applyTo(label);
    return label;
}

// The finished mark: a green disc with a tick.
class FinishedMark : public QWidget {
public:
    explicit FinishedMark(QWidget *parent) : QWidget(parent) {
        setObjectName(QStringLiteral("finishedMark"));
        setFixedSize(30, 30);
        setToolTip(optionText(StateOption::Complete));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(StyleConstants::activeGreen());
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QPainterPath tick;
        // The points are shares of the size: at 30 pixels the tick runs from (8.4, 15.6) through
        // (13.2, 20.4) to (21.9, 10.8).
        tick.moveTo(width() * 0.28, height() * 0.52);
        tick.lineTo(width() * 0.44, height() * 0.68);
        tick.lineTo(width() * 0.73, height() * 0.36);
        painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
};

// The radius of 19 is half the side of 38, which makes the button a circle. refreshState() sets
// this same size and style again after the wide retry look, so a change here has to be made there
// too.
QPushButton *roundIconButton(QWidget *parent) {
    auto *button = new QPushButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(38, 38);
    button->setIconSize(QSize(18, 18));
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: #161D27; border: none; border-radius: 19px; }"
                       "QPushButton:hover { background: #2A323D; }"));
    return button;
}

} // namespace

DownloadProgressBar::DownloadProgressBar(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("progressBar"));
    setFixedHeight(6);
    setMinimumWidth(80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DownloadProgressBar::setFill(double fill) {
    // Out-of-range values are pulled to the nearest end before the comparison, so repeated values
    // past the end cause no repaint.
    fill = std::clamp(fill, 0.0, 1.0);
    if (fill == _fill)
        return;
    _fill = fill;
    update();
}

void DownloadProgressBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = height() / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(track, QColor(0x2F, 0x36, 0x3F));
    // The filled part is a plain rectangle; the clip gives it the track's rounded ends, even when
    // it is narrower than the rounding.
    painter.setClipPath(track);
    // It fills from the start of the reading direction: from the right.
    const qreal filled = width() * _fill;
    // At a width of 200 and a fill of 0.25, right to left covers x 150 to 200 and left to right
    // covers 0 to 50.
    const QRectF part = layoutDirection() == Qt::RightToLeft ? QRectF(width() - filled, 0, filled, height())
                                                             : QRectF(0, 0, filled, height());
    painter.fillRect(part, StyleConstants::pink());
}

// `task` must not be null: it is read in the initialisers and again while the columns are built.
// The columns come before the connections, because the slots write to their labels.
DownloadRow::DownloadRow(DownloadTask *task, QWidget *parent)
    : QWidget(parent), _task(task), _url(task->url), _fileName(task->fileName) {
    setObjectName(QStringLiteral("downloadRow"));
    // The poster's 82 pixels plus the margins of 12 above and below make 106.
    setFixedHeight(kPoster.height() + 24);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(14, 12, 14, 12);
    line->setSpacing(16);

    // Leading control: the delete button, or the check box of the selection.
    _leading = new QStackedWidget(this);
    _leading->setFixedWidth(kLeadingWidth);
    // Puts a control in the middle of a page of its own. The pages are numbered in the order of
    // the calls, delete 0 and check box 1, and setSelection() relies on those numbers.
    const auto centred = [this](QWidget *part) {
        auto *cell = new QWidget(_leading);
        auto *cellLine = new QHBoxLayout(cell);
        cellLine->setContentsMargins(0, 0, 0, 0);
        part->setParent(cell);
        cellLine->addWidget(part, 0, Qt::AlignCenter);
        _leading->addWidget(cell);
    };
    _delete = new QPushButton(this);
    _delete->setObjectName(QStringLiteral("delete"));
    _delete->setCursor(Qt::PointingHandCursor);
    _delete->setFixedSize(30, 30);
    _delete->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/trash.svg"), QSize(18, 18), 2.0)));
    _delete->setIconSize(QSize(18, 18));
    _delete->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    connect(_delete, &QPushButton::clicked, this, [this] { emit deleteRequested(url()); });
    centred(_delete);
    _select = new TickBox(QString(), this);
    _select->setObjectName(QStringLiteral("select"));
    // clicked comes from the user and not from setChecked(), so setSelection() can update the box
    // without sending the change back as a request.
    connect(_select, &QCheckBox::clicked, this, [this](bool on) { emit selectionToggled(url(), on); });
    centred(_select);
    line->addWidget(_leading);

    // Pause, continue or try again.
    auto *actionCell = new QWidget(this);
    actionCell->setFixedWidth(kActionWidth);
    auto *actionLine = new QHBoxLayout(actionCell);
    actionLine->setContentsMargins(0, 0, 0, 0);
    _actionButton = roundIconButton(actionCell);
    _actionButton->setObjectName(QStringLiteral("action"));
    _actionButton->setFont(StyleConstants::textCaptionBold().font);
    // Connected once for all the button's roles: _action is read at the time of the click, so
    // refreshState() can change the role without reconnecting. Action::None emits nothing.
    connect(_actionButton, &QPushButton::clicked, this, [this] {
        if (_action == Action::Pause)
            emit pauseRequested(url());
        else if (_action == Action::Continue || _action == Action::Retry)
            emit resumeRequested(url());
    });
    actionLine->addWidget(_actionButton, 0, Qt::AlignCenter);
    line->addWidget(actionCell);

    line->addWidget(_buildSpeed());
    // The stretch of 1 makes this the column that grows and shrinks with the window.
    line->addWidget(_buildProgress(), 1);
    line->addWidget(_buildDetails());
    line->addWidget(_buildPoster());

    // Progress signals take a short path: the percentage, the bar and the size. The full refresh,
    // which sets icons and style sheets again, runs only when the row's finished state no longer
    // agrees with the progress, in either direction.
    connect(task, &DownloadTask::progressChanged, this, [this](double progress) {
        _showProgress(progress);
        _showSize();
        // Reaching the end finishes the row at once, not at the next tick.
        if (isComplete(progress) != (_state == RowState::Complete))
            refreshState();
    });
    // Speed and time left are ready-made texts that don't affect the row's state, so they go
    // straight to their labels.
    connect(task, &DownloadTask::speedTextChanged, _speed, &QLabel::setText);
    connect(task, &DownloadTask::timeLeftTextChanged, _time, &QLabel::setText);
    connect(task, &DownloadTask::failureChanged, this, &DownloadRow::refreshState);
    connect(task, &DownloadTask::stateChanged, this, &DownloadRow::refreshState);

    // The signals report only later changes, so the values the task already has are put in by
    // hand.
    _showProgress(task->progress());
    _showSize();
    refreshState();
}

QWidget *DownloadRow::_buildSpeed() {
    _speedBox = new QWidget(this);
    _speedBox->setObjectName(QStringLiteral("speedBox"));
    // Qt mirrors this direction in a right-to-left widget, so LeftToRight here means reading
    // order. setWidths() later switches between it and a stack.
    _speedLayout = new QBoxLayout(QBoxLayout::LeftToRight, _speedBox);
    _speedLayout->setContentsMargins(0, 0, 0, 0);
    _speedLayout->setSpacing(10);
    _speed = plainLabel(_task->speedText(), StyleConstants::textSubTitleBold(), _speedBox, "speed",
                        Qt::LeftToRight);
    _speed->setAlignment(Qt::AlignCenter);
    _speedLayout->addWidget(_speed);
    // The time, then "مانده" after it in reading order.
    auto *left = new QWidget(_speedBox);
    auto *leftLine = new QHBoxLayout(left);
    leftLine->setContentsMargins(0, 0, 0, 0);
    leftLine->setSpacing(4);
    // This stretch and the one at the end hold the time and its caption together in the middle.
    leftLine->addStretch(1);
    _time =
        plainLabel(_task->timeLeftText(), StyleConstants::textSubTitle(), left, "timeLeft", Qt::LeftToRight);
    leftLine->addWidget(_time);
    leftLine->addWidget(
        plainLabel(QStringLiteral("مانده"), StyleConstants::textCaptionSemiWhite(), left, "timeCaption"));
    leftLine->addStretch(1);
    _speedLayout->addWidget(left);
    _speedBox->setFixedWidth(kSpeedWideWidth);
    return _speedBox;
}

// The stack's page 0 is the percentage over the bar and page 1 the finished mark; refreshState()
// picks by number, so the order in which they are added matters. The percentage and the size start
// empty and are filled at the end of the constructor.
QWidget *DownloadRow::_buildProgress() {
    _progressBox = new QWidget(this);
    _progressBox->setObjectName(QStringLiteral("progressBox"));
    _progressLayout = new QBoxLayout(QBoxLayout::LeftToRight, _progressBox);
    _progressLayout->setContentsMargins(0, 0, 0, 0);
    _progressLayout->setSpacing(14);

    _progressStack = new QStackedWidget(_progressBox);
    auto *gauge = new QWidget(_progressStack);
    auto *gaugeColumn = new QVBoxLayout(gauge);
    gaugeColumn->setContentsMargins(0, 0, 0, 0);
    gaugeColumn->setSpacing(6);
    gaugeColumn->addStretch(1);
    _percent = plainLabel(QString(), StyleConstants::textSubTitleBold(), gauge, "percent", Qt::LeftToRight);
    _percent->setAlignment(Qt::AlignCenter);
    gaugeColumn->addWidget(_percent);
    _bar = new DownloadProgressBar(gauge);
    gaugeColumn->addWidget(_bar);
    gaugeColumn->addStretch(1);
    _progressStack->addWidget(gauge);
    auto *finishedCell = new QWidget(_progressStack);
    auto *finishedLine = new QHBoxLayout(finishedCell);
    finishedLine->setContentsMargins(0, 0, 0, 0);
    _finished = new FinishedMark(finishedCell);
    finishedLine->addWidget(_finished, 0, Qt::AlignCenter);
    _progressStack->addWidget(finishedCell);
    _progressLayout->addWidget(_progressStack, 1);

    auto *size = new QWidget(_progressBox);
    auto *sizeLine = new QHBoxLayout(size);
    sizeLine->setContentsMargins(0, 0, 0, 0);
    sizeLine->setSpacing(4);
    sizeLine->addStretch(1);
    sizeLine->addWidget(
        plainLabel(QStringLiteral("سایز:"), StyleConstants::textCaptionSemiWhite(), size, "sizeCaption"));
    _size = plainLabel(QString(), StyleConstants::textSubTitle(), size, "size", Qt::LeftToRight);
    sizeLine->addWidget(_size);
    sizeLine->addStretch(1);
    _progressLayout->addWidget(size);
    return _progressBox;
}

QWidget *DownloadRow::_buildDetails() {
    auto *details = new QWidget(this);
    details->setObjectName(QStringLiteral("details"));
    details->setFixedWidth(kDetailsWidth);
    auto *column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addStretch(1);
    _name = plainLabel(_fileName, StyleConstants::textSubTitleBold(), details, "fileName");
    // The label itself may hold a shortened name, so the tooltip carries the whole one.
    _name->setToolTip(_fileName);
    // Ignored lets the layout disregard the text's length: a long name can't widen the column, and
    // the label simply gets the width there is, to which _fitTexts() cuts it. The status line
    // below needs the same.
    _name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(_name);

    // Laid out left to right like the name: the kind, then the queue tag.
    auto *kindHost = new QWidget(details);
    kindHost->setLayoutDirection(Qt::LeftToRight);
    auto *kindLine = new QHBoxLayout(kindHost);
    kindLine->setContentsMargins(0, 0, 0, 0);
    kindLine->setSpacing(8);
    _kind = plainLabel(kindText(_task->isMovie, _task->fileName, _task->url),
                       StyleConstants::textCaptionSemiWhite(), kindHost, "kind");
    kindLine->addWidget(_kind);
    _queueTag = plainLabel(QStringLiteral("در صف"), StyleConstants::textMinBold(), kindHost, "queueTag");
    _queueTag->setAlignment(Qt::AlignCenter);
    _queueTag->setStyleSheet(
        QStringLiteral("QLabel { background: #0C62EB; border-radius: 8px; padding: 1px 8px; }"));
    kindLine->addWidget(_queueTag);
    kindLine->addStretch(1);
    column->addWidget(kindHost);

    _status = plainLabel(QString(), StyleConstants::textCaption(), details, "status");
    _status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Both are cut to their own width whenever it changes.
    _name->installEventFilter(this);
    _status->installEventFilter(this);
    column->addWidget(_status);
    column->addStretch(1);
    return details;
}

QWidget *DownloadRow::_buildPoster() {
    auto *cell = new QWidget(this);
    cell->setFixedSize(kPoster);
    // Without a poster the empty cell still takes its place, so the columns stay in line. _poster
    // and _playMark are then not created, which is why refreshState() tests both.
    if (_task->posterURL.isEmpty())
        return cell;
    _poster = new NetworkImage(cell);
    _poster->setObjectName(QStringLiteral("poster"));
    _poster->setFixedSize(kPoster);
    _poster->setCornerRadius(8);
    // The copy kept with the download shows without the network.
    const QString copy = DownloadPosterStore::localCopy(_task->posterURL);
    if (!copy.isEmpty())
        ImageLoader::instance().allowLocalFolder(DownloadPosterStore::folder());
    // A kept copy is passed as a file URL; otherwise the poster's own address is used.
    _poster->setSource(copy.isEmpty() ? _task->posterURL : QUrl::fromLocalFile(copy).toString());
    // Clicks on the poster are handled in eventFilter().
    _poster->installEventFilter(this);
    auto *over = new QVBoxLayout(_poster);
    over->setContentsMargins(0, 0, 0, 0);
    auto *play = new QLabel(_poster);
    play->setObjectName(QStringLiteral("playMark"));
    play->setFixedSize(34, 34);
    play->setAlignment(Qt::AlignCenter);
    play->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/play.svg"), QSize(16, 16), 2.0));
    play->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 150); border-radius: 17px; }"));
    // The mark lies over the middle of the poster; letting the mouse through means a click there
    // still reaches the poster and its filter.
    play->setAttribute(Qt::WA_TransparentForMouseEvents);
    over->addWidget(play, 0, Qt::AlignCenter);
    _playMark = play;
    return cell;
}

// The queue is known to the owner and not read from the task, so it is handed in and remembered
// for later refreshes.
void DownloadRow::setQueued(bool queued) {
    if (queued == _queued)
        return;
    _queued = queued;
    refreshState();
}

void DownloadRow::setSelection(bool selectionMode, bool selected) {
    _selectionMode = selectionMode;
    // Page 1 is the check box, page 0 the delete button.
    _leading->setCurrentIndex(selectionMode ? 1 : 0);
    if (_select->isChecked() != selected)
        _select->setChecked(selected);
}

// The speed box is 200 wide side by side and 104 when stacked, so rows line up only if they are
// all given the same flags.
void DownloadRow::setWidths(bool speedSideBySide, bool progressInRow) {
    _speedSideBySide = speedSideBySide;
    _progressInRow = progressInRow;
    _speedLayout->setDirection(speedSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    _speedLayout->setSpacing(speedSideBySide ? 10 : 2);
    _speedBox->setFixedWidth(speedSideBySide ? kSpeedWideWidth : kSpeedNarrowWidth);
    _progressLayout->setDirection(progressInRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    _progressLayout->setSpacing(progressInRow ? 14 : 4);
}

// Works out everything afresh from the task and _queued, so it can be called at any time and
// repeatedly. Once the task is gone, the row keeps what it last showed.
void DownloadRow::refreshState() {
    if (!_task)
        return;
    // The name label is not written here: _setStatus() further down ends in _fitTexts(), which
    // puts in the new name cut to the label's width.
    if (_task->fileName != _fileName) {
        // Moved to another folder on resume, possibly under a free name.
        _fileName = _task->fileName;
        _name->setToolTip(_fileName);
        _kind->setText(kindText(_task->isMovie, _task->fileName, _task->url));
    }
    const bool complete = _task->isComplete();
    const RowState state =
        rowState(complete, _task->isPaused, _task->isRunning(), _queued, _task->failure().has_value());
    // Has to be stored before _setStatus(), which takes the text colour from it; the border and
    // the poster's click read it too.
    _state = state;

    // The order decides. Paused is tested before failed, so a paused download that has a failure
    // offers Continue and not Retry, though both send resumeRequested(). What is left, such as a
    // running or waiting download, can be paused.
    if (complete)
        _action = Action::None;
    else if (_task->isPaused)
        _action = Action::Continue;
    else if (state == RowState::Failed)
        _action = Action::Retry;
    else
        _action = Action::Pause;
    _actionButton->setVisible(_action != Action::None);
    // One button has two looks, wide with text and round with an icon. Each branch sets the text,
    // icon, size and style, so nothing of the other look stays behind. With Action::None the
    // button is hidden and its look doesn't matter.
    if (_action == Action::Retry) {
        // A failed download has nothing to pause: it is started again.
        _actionButton->setIcon(QIcon());
        _actionButton->setText(QStringLiteral("تلاش دوباره"));
        _actionButton->setFixedSize(96, 34);
        _actionButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; "
                                                    "border: 1px solid #FF437E; border-radius: 17px; }"
                                                    "QPushButton:hover { background: #2A323D; }"));
    } else if (_action != Action::None) {
        _actionButton->setText(QString());
        _actionButton->setIcon(
            QIcon(SvgIcon::pixmap(_action == Action::Pause ? QStringLiteral("assets/images/pause.svg")
                                                           : QStringLiteral("assets/images/play.svg"),
                                  QSize(18, 18), 2.0)));
        _actionButton->setFixedSize(38, 38);
        _actionButton->setStyleSheet(
            QStringLiteral("QPushButton { background: #161D27; border: none; border-radius: 19px; }"
                           "QPushButton:hover { background: #2A323D; }"));
    }
    _actionButton->setToolTip(_action == Action::Pause      ? QStringLiteral("توقف")
                              : _action == Action::Continue ? QStringLiteral("ادامه")
                                                            : QString());

    // Once hidden, the box gives its width to the progress column.
    _speedBox->setVisible(!complete);
    _progressStack->setCurrentIndex(complete ? 1 : 0);
    _queueTag->setVisible(_queued);
    if (_playMark)
        _playMark->setVisible(complete);
    if (_poster)
        _poster->setCursor(complete ? Qt::PointingHandCursor : Qt::ArrowCursor);

    // The failure's message replaces the state text only in these three states. A download that is
    // running again shows its state even if the task still holds a failure.
    if (_task->failure() && !complete &&
        (state == RowState::Failed || state == RowState::Paused || state == RowState::Idle))
        _setStatus(_task->failure()->message(), true);
    else
        _setStatus(stateText(state), false);
    _showSize();
    // The card's border depends on _state, and no child widget repaints it.
    update();
}

void DownloadRow::_setStatus(const QString &text, bool failure) {
    // The whole text is kept here, since the label may hold only a shortened form. The tooltip
    // gives it in full for failures, whose messages can be long.
    _statusText = text;
    _status->setToolTip(failure ? text : QString());
    TextStyle style = StyleConstants::textCaption();
    if (failure)
        style.color = kFailureRed;
    else if (_state == RowState::Running)
        style.color = StyleConstants::activeGreen();
    else
        style.color = StyleConstants::whiteSemi();
    // The style goes on before the fitting, which measures the text with the label's own font.
    style.applyTo(_status);
    _fitTexts();
}

void DownloadRow::_showProgress(double progress) {
    _percent->setText(QString::number(percentText(progress)) + QLatin1Char('%'));
    _bar->setFill(barFill(progress));
}

void DownloadRow::_showSize() {
    if (!_task)
        return;
    // A size not yet known is shown as zero bytes.
    const QString text = formatBytes(_task->totalBytes.value_or(0));
    // This runs with each progress signal, while the size rarely differs; the test spares the
    // label a new layout.
    if (_size->text() != text)
        _size->setText(text);
}

void DownloadRow::_fitTexts() {
    // One line each, cut with an ellipsis; each read in its own direction and
    // started at the poster's side.
    const auto fit = [](QLabel *label, const QString &text) {
        // The direction goes first: a label lays out its text for the
        // direction it has when the text is set.
        label->setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        // AlignLeft alone is mirrored in a right-to-left label; AlignAbsolute keeps both kinds of
        // text at the left edge.
        label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        const int width = label->width();
        // Before the first layout there may be no width to cut to, so the whole text goes in and
        // the resize that follows fits it. A new text doesn't alter the width, because the labels'
        // horizontal policy is Ignored, so fitting doesn't set off further resizes.
        label->setText(width > 0 ? label->fontMetrics().elidedText(text, Qt::ElideRight, width) : text);
    };
    // Both start from the stored full text and not from the label's, so a row that grows wider
    // gets back what was cut.
    fit(_name, _fileName);
    fit(_status, _statusText);
}

bool DownloadRow::eventFilter(QObject *watched, QEvent *event) {
    // No return here: the label still has to handle its own resize.
    if ((watched == _name || watched == _status) && event->type() == QEvent::Resize)
        _fitTexts();
    if (watched == _poster && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // As with a button, the release must be of the left button and still over the poster;
        // dragging off it first cancels the click. Rows that aren't finished open nothing.
        if (mouse->button() == Qt::LeftButton && _poster->rect().contains(mouse->position().toPoint()) &&
            _state == RowState::Complete)
            emit openRequested(url());
        // Releases on the poster stop here whether or not they opened the file.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DownloadRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel centres the one-pixel border on the outermost pixels, so it is neither cut
    // off nor blurred along the straight sides.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Only a failed row gets an outline, in a half-transparent red.
    painter.setPen(_state == RowState::Failed ? QPen(QColor(0xED, 0x61, 0x67, 110), 1) : Qt::NoPen);
    painter.setBrush(QColor(0x1B, 0x21, 0x29));
    painter.drawRoundedRect(card, 14, 14);
}

#include "moc_download_row.cpp"
