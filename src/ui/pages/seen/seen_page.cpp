/*
 * Shows the watch history as a grid that loads further pages while the user scrolls. The page
 * follows one list, chosen by the current filter: each change of that list runs _sync, which picks
 * the view to show, matches the tiles to the entries and then lets _checkEnd ask for another page.
 * Tiles report presses back to the page, which reads the title before resuming it and asks before
 * deleting. Changing the filter drops the followed list and follows another, always in that order.
 */
#include "ui/pages/seen/seen_page.h"

#include "ui/controls/retire_widget.h"

#include "ui/feedback/delete_question.h"

#include "core/repositories/single/single_data_provider.h"
#include "core/state/busy_indicator.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/svg_icon.h"
#include "ui/feedback/dialog_answer.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/seen/seen_entry_tile.h"
#include "ui/pages/seen/seen_filter_sheet.h"
#include "ui/pages/seen/seen_page_rules.h"
#include "ui/style/style_constants.h"

#include "ui/controls/list_tail_cell.h"
#include "ui/controls/tile_grid.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QTransform>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kGap = 8;
// Distance from the bottom of the scroll range, in scroll bar units, at which the next page is
// requested.
constexpr int kEndDistance = 100;

// Outcome of reading a title: either the record or the exception is set, so a null error means the
// record may be dereferenced.
struct Fetched {
    std::optional<SingleDataModel> record;
    std::exception_ptr error;
};

// The id is taken by value because the coroutine can outlast the caller's string. Exceptions are
// turned into a result, which lets resume() handle success and failure in the same callback.
QCoro::Task<Fetched> readRecord(QString id) {
    Fetched out;
    try {
        out.record = co_await readSingleData(id);
    } catch (...) {
        out.error = std::current_exception();
    }
    co_return Fetched(out);
}

QPixmap chevronDown() {
    const QPixmap left =
        SvgIcon::pixmap(QStringLiteral("assets/images/chevron-left.svg"), QSize(18, 18), 2.0);
    // A negative angle turns counter-clockwise on screen, which makes the left-pointing chevron
    // point down.
    QPixmap down = left.transformed(QTransform().rotate(-90), Qt::SmoothTransformation);
    // With a ratio of 2 the pixmap is drawn at half its pixel size, which keeps it sharp on dense
    // screens.
    down.setDevicePixelRatio(2.0);
    return down;
}

QDialog *deleteDialog(QWidget *window) {
    return makeDeleteQuestion(window, SeenPageRules::deleteQuestion(), QStringLiteral("تایید"));
}

} // namespace

SeenPage::SeenPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SeenPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 16);
    column->setSpacing(16);

    auto *bar = new QHBoxLayout();
    auto *title = new QLabel(QStringLiteral("مشاهده ها"), this);
    title->setObjectName(QStringLiteral("appBarTitle"));
    StyleConstants::textSemiHeader().applyTo(title);
    bar->addWidget(title);
    bar->addStretch(1);
    _filterButton = new QPushButton(QStringLiteral("نوع"), this);
    _filterButton->setObjectName(QStringLiteral("filterButton"));
    // The chevron follows the word in reading order, so it sits at the word's left.
    _filterButton->setLayoutDirection(Qt::LeftToRight);
    _filterButton->setIcon(QIcon(chevronDown()));
    _filterButton->setIconSize(QSize(18, 18));
    _filterButton->setFont(StyleConstants::textSubTitleBold().font);
    _filterButton->setCursor(Qt::PointingHandCursor);
    _filterButton->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: #161D27; border: none; "
                       "border-radius: 10px; padding: 8px 14px; }"));
    connect(_filterButton, &QPushButton::clicked, this, [this] { openFilterSheet(); });
    bar->addWidget(_filterButton);
    column->addLayout(bar);

    _stack = new QStackedWidget(this);
    column->addWidget(_stack, 1);
    _loading = LoadingMixin::entryLoading(_stack);
    _stack->addWidget(_loading);
    _empty = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _stack);
    _stack->addWidget(_empty);

    _scroll = makeSlimScrollArea(_stack);
    _scroll->setObjectName(QStringLiteral("seenScroll"));
    _gridHost = new QWidget(_scroll);
    auto *gridColumn = new QVBoxLayout(_gridHost);
    gridColumn->setContentsMargins(0, 0, 4, 0);
    gridColumn->setSpacing(kGap);
    _gridLayout = new QGridLayout();
    _gridLayout->setSpacing(kGap);
    gridColumn->addLayout(_gridLayout);
    // Below the grid: progress while the next page loads, else a retry offer.
    _nextPageProgress = new ListTailCell(_gridHost);
    _nextPageProgress->setObjectName(QStringLiteral("nextPageProgress"));
    connect(_nextPageProgress, &ListTailCell::retryRequested, this, [this] {
        if (_list)
            _list->retry();
    });
    gridColumn->addWidget(_nextPageProgress);
    // The stretch keeps a few rows at the top instead of spreading them over the height.
    gridColumn->addStretch(1);
    _scroll->setWidget(_gridHost);
    _stack->addWidget(_scroll);

    QScrollBar *scrollBar = _scroll->verticalScrollBar();
    connect(scrollBar, &QScrollBar::valueChanged, this, &SeenPage::_checkEnd);
    // The range also changes without any scrolling, when tiles are added or removed or the window
    // is resized, and the end may then be near.
    connect(scrollBar, &QScrollBar::rangeChanged, this, &SeenPage::_checkEnd);

    // Must come last: it runs _sync at once, which uses the stack, the grid and the tail cell
    // built above.
    _follow();
}

// The connections are cut here because QObject would drop them only after this class's members are
// gone, and a late signal would then reach a half-destroyed page.
SeenPage::~SeenPage() {
    _unfollow();
}

// isHidden() looks only at the cell's own flag, so the answer does not depend on whether the page
// itself is on screen.
bool SeenPage::showsNextPageProgress() const {
    return !_nextPageProgress->isHidden() && _nextPageProgress->tail() == ListTail::Loading;
}

void SeenPage::_follow() {
    _list = &seenNotifierProvider().obtain(SeenNotifier::filterKey(_filter));
    _watch = _list->watch();
    StateNotifier *notifier = _list->notifier();
    _followed = notifier;
    connect(notifier, &StateNotifier::changed, this, &SeenPage::_sync);
    // A list invalidated elsewhere is replaced by a fresh one, which starts at page 1.
    connect(notifier, &QObject::destroyed, this, [this, notifier] {
        if (_followed != notifier)
            return;
        _followed = nullptr;
        _list = nullptr;
        QTimer::singleShot(0, this, [this] {
            if (!_list)
                _follow();
        });
    });
    // The list may already hold entries from earlier use, and its signal reports only later
    // changes, so the present state is shown right away.
    _sync();
}

// Disconnecting comes first, so that nothing done to the list afterwards calls back into this
// page.
void SeenPage::_unfollow() {
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
    _followed = nullptr;
    _list = nullptr;
    _watch.release();
}

// The order matters: _follow reads _filter, and the old list must be let go before the
// invalidation, or the page would react to the loss of a list it is about to leave. Because of the
// invalidation, choosing the current filter again reloads it.
void SeenPage::setFilter(const QString &filter) {
    _filter = filter;
    _unfollow();
    seenNotifierProvider().invalidate(SeenNotifier::filterKey(filter));
    _follow();
}

SeenFilterSheet *SeenPage::openFilterSheet() {
    // The sheet is given the window, not this page, so it may outlast the page; the guarded
    // pointer turns a late choice into nothing.
    QPointer<SeenPage> self = this;
    auto *sheet = new SeenFilterSheet(window(), _filter, [self](const QString &filter) {
        if (self)
            self->setFilter(filter);
    });
    sheet->present();
    return sheet;
}

void SeenPage::_sync() {
    if (!_list)
        return;
    // While loading, the old tiles stay untouched behind the loading view. They are matched
    // against the new entries once the list is ready.
    switch (_list->state()) {
    case LoadState::Loading:
        _content = Content::Loading;
        _stack->setCurrentWidget(_loading);
        return;
    case LoadState::Failed:
        if (_list->tail() == ListTail::Retry)
            break; // a later page failed: the entries stay, with the retry cell
        _content = Content::Empty;
        _stack->setCurrentWidget(_empty);
        return;
    case LoadState::Ready:
        break;
    }
    const std::vector<ListElement> &items = _list->items();
    _syncTiles(items);
    _nextPageProgress->setTail(_list->tail());
    _nextPageProgress->setVisible(_list->tail() != ListTail::None);
    // Deleting the last entry also leads here, and the page then switches from the grid to the
    // empty view.
    _content = items.empty() ? Content::Empty : Content::Entries;
    _stack->setCurrentWidget(items.empty() ? _empty : static_cast<QWidget *>(_scroll));
    // A first page that does not fill the screen cannot be scrolled: look again once it is laid out.
    QTimer::singleShot(0, this, &SeenPage::_checkEnd);
}

void SeenPage::_syncTiles(const std::vector<ListElement> &items) {
    // The list only grows at its end or loses entries, so walking both in
    // order keeps every tile whose entry is still there and builds only the new ones.
    QList<SeenEntryTile *> kept;
    bool changed = false;
    qsizetype next = 0;
    // With tiles A B C and entries A C D, A is kept, B is retired, C is kept and D is built. If
    // the order differs, as it may after a filter change, the result is still right, but more
    // tiles are rebuilt.
    for (const ListElement &item : items) {
        while (next < _tiles.size() && !(_tiles.at(next)->entry() == item)) {
            retireWidget(_tiles.at(next)); // it may be the one whose delete started this
            ++next;
            changed = true;
        }
        if (next < _tiles.size()) {
            kept.append(_tiles.at(next));
            ++next;
            continue;
        }
        auto *tile = new SeenEntryTile(item, _gridHost);
        connect(tile, &SeenEntryTile::resumeRequested, this, &SeenPage::resume);
        connect(tile, &SeenEntryTile::deleteRequested, this, &SeenPage::confirmDelete);
        kept.append(tile);
        changed = true;
    }
    // Tiles left over once the entries run out have no entry any more.
    for (; next < _tiles.size(); ++next) {
        retireWidget(_tiles.at(next));
        changed = true;
    }
    _tiles = kept;
    // The column count alone would not reveal that the tiles changed, hence the forced placement.
    // Without a change the grid is left alone.
    if (changed)
        _placeTiles(true);
}

void SeenPage::_placeTiles(bool force) {
    _columns = placeTilesInGrid(_gridLayout, _tiles, this, _columns, force);
}

void SeenPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _placeTiles(false);
}

// Runs for every scroll step and layout change, so it must be cheap to call and must not ask
// twice: a fetch under way, a finished list or a hidden grid ends it at once.
void SeenPage::_checkEnd() {
    if (!_list || _content != Content::Entries || _list->fetching() || !_list->hasMore() ||
        !_scroll->isVisible())
        return;
    const QScrollBar *bar = _scroll->verticalScrollBar();
    // With a maximum of 1000, a value of 900 loads the next page and 899 does not. Entries that
    // fit the screen give 0 - 0, so pages keep coming until the view is filled or the list has no
    // more.
    if (bar->maximum() - bar->value() <= kEndDistance)
        _list->nextPage();
}

void SeenPage::resume(const ListElement &entry) {
    BusyIndicator::instance().show();
    const QString id = entry.id.value_or(QString());
    // The entry is copied into the callback because the reference belongs to a tile, which can be
    // retired during the read. Passing `this` as context drops the callback if the page is
    // destroyed.
    QCoro::connect(readRecord(id), this, [this, entry, id](Fetched fetched) {
        // Dismissed before the branches, so neither early return leaves the indicator up.
        BusyIndicator::instance().dismiss();
        if (fetched.error) {
            SnackMixin::showError(this, fetched.error);
            return;
        }
        const SeenPageRules::Resume decision = SeenPageRules::resume(entry, *fetched.record);
        if (decision.kind == SeenPageRules::Resume::Kind::NeedsSubscription) {
            SnackMixin::showError(this, SeenPageRules::subscriptionMessage());
            return;
        }
        // The title page is opened before the player, so that the player comes up on top of it.
        HomeLinks::openTitle(id);
        HomeLinks::openPlayer(decision.playerArguments);
    });
}

void SeenPage::confirmDelete(const ListElement &entry) {
    QDialog *dialog = deleteDialog(window());
    // An empty answer means the question was not confirmed, and nothing happens. The text of the
    // answer is not looked at; its presence is enough.
    QCoro::connect(askDialog(dialog, [] { return QStringLiteral("confirm"); }), this,
                   [this, entry](std::optional<QString> answer) {
                       if (answer)
                           _delete(entry);
                   });
}

void SeenPage::_delete(const ListElement &entry) {
    // The list may have gone while the question was open.
    if (!_list)
        return;
    QCoro::connect(_list->deleteItem(entry.playId.value_or(QString()), entry.id.value_or(QString())), this,
                   [this](SeenDeletion outcome) {
                       // A successful removal needs no work here: the list's change runs _sync,
                       // which retires the tile. Otherwise an exception is reported before a
                       // refusal, and a refusal without text gets a fixed message.
                       if (outcome.removed)
                           return;
                       // The entries stay on screen; the message says why they are still there.
                       if (outcome.error)
                           SnackMixin::showError(this, outcome.error);
                       else
                           SnackMixin::showError(this, outcome.refusal.isEmpty()
                                                           ? QStringLiteral("Failed to delete item")
                                                           : outcome.refusal);
                   });
}

#include "moc_seen_page.cpp"
