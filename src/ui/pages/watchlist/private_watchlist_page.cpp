/*
 * Turns two choices, a type held in a shared provider and a kind held in the page, into query
 * parameters and shows the list they name. A changed choice goes through _choicesChanged, which
 * calls _follow if the parameters or the list object differ. _follow connects to the list's
 * notifier and runs _sync, which picks the loading, empty or tile view. _list is a bare pointer,
 * dereferenced only while _followed, the guarded pointer to its notifier, is not null. A removal
 * runs from the tile's button through confirmDelete to _delete.
 */
#include "ui/pages/watchlist/private_watchlist_page.h"

#include "core/repositories/collections/collection_cells.h"
#include "ui/controls/movie_item_widget.h"
#include "ui/controls/overlay_panel.h"
#include "ui/feedback/dialog_answer.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/feedback/snack_bar.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/collection/card_grid.h"
#include "ui/pages/collection/collection_parts.h"
#include "ui/pages/search/search_tile_data.h"
#include "ui/style/style_constants.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRemovedMessageMs = 2000;

// "از لیست تماشا حذف شد": dark text on yellow, floating for two seconds.
void showRemoved(QWidget *context) {
    SnackBar *bar = SnackMixin::_showCustomSnack(nullptr, QColor::fromRgba(0xFFFFD54F), context,
                                                 QStringLiteral("از لیست تماشا حذف شد"), false, kRemovedMessageMs);
    if (!bar)
        return;
    for (QLabel *label : bar->findChildren<QLabel *>()) {
        QPalette palette = label->palette();
        // 0xFF1B1B1B is alpha FF followed by the same 1B1B1B as the style sheet below. Change both
        // together, because in Qt a style sheet colour wins over the palette.
        palette.setColor(QPalette::WindowText, QColor::fromRgba(0xFF1B1B1B));
        label->setPalette(palette);
        label->setStyleSheet(QStringLiteral("color: #1B1B1B;"));
    }
}

} // namespace

// The text is what the sheet shows, the key is what becomes _kind. An empty key means that no kind
// is chosen, which also leaves the kind button unmarked.
QList<PrivateWatchlistPage::Kind> PrivateWatchlistPage::kinds() {
    return {{QStringLiteral("بدون فیلتر"), QString()},
            {QStringLiteral("خارجی"), QStringLiteral("foreign")},
            {QStringLiteral("اسیای شرقی"), QStringLiteral("korean")},
            {QStringLiteral("انیمه"), QStringLiteral("anime")}};
}

PrivateWatchlistPage::PrivateWatchlistPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PrivateWatchlistPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 16);
    column->setSpacing(16);
    column->addLayout(CollectionParts::titleWithRule(QStringLiteral("لیست تماشا خصوصی"), this));

    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    row->addWidget(plainLabel(QStringLiteral("نمایش:"), StyleConstants::textSubTitleBold(), this));
    const QStringList names = {QStringLiteral("  همه  "), QStringLiteral("  فیلمها  "), QStringLiteral("سریالها")};
    // Same order as the names above and as the values in _choicesChanged, which are matched to the
    // buttons by index: button 1 sets "movie" here and is marked there when the type is "movie".
    const QStringList values = {QString(), QStringLiteral("movie"), QStringLiteral("series")};
    for (int i = 0; i < names.size(); ++i) {
        QPushButton *b = CollectionParts::choiceButton(names.at(i), this);
        b->setObjectName(QStringLiteral("type%1").arg(i));
        const QString value = values.at(i);
        // Only the provider is set here; its change signal brings the page to _choicesChanged, so
        // a type set from elsewhere takes the same path.
        connect(b, &QPushButton::clicked, this, [value] { selectedWatchlistTypeProvider().set(value); });
        row->addWidget(b);
        _types.append(b);
    }
    row->addStretch(1);
    _kindButton = CollectionParts::choiceButton(QStringLiteral("انتخاب نوع"), this);
    _kindButton->setObjectName(QStringLiteral("chooseKind"));
    connect(_kindButton, &QPushButton::clicked, this, &PrivateWatchlistPage::openKindSheet);
    row->addWidget(_kindButton);
    column->addLayout(row);

    _stack = new QStackedWidget(this);
    column->addWidget(_stack, 1);
    _loading = LoadingMixin::entryLoading(_stack);
    _stack->addWidget(_loading);
    _empty = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _stack);
    _stack->addWidget(_empty);
    _grid = new CardGrid(8, [](int width) { return StyleConstants::calculateItemsCount(width, true); }, _stack);
    _grid->setObjectName(QStringLiteral("watchlistGrid"));
    _stack->addWidget(_grid);
    // Another page is asked for only while tiles are showing and the list is not busy, so reaching
    // the end repeatedly does not stack up requests.
    connect(_grid, &CardGrid::endReached, this, [this] {
        if (_followed && !_list->busy() && _content == Content::Tiles)
            WatchlistNotifier::nextPage(*_list);
    });
    connect(_grid, &CardGrid::retryRequested, this, [this] {
        if (_followed)
            _list->retry();
    });

    connect(selectedWatchlistTypeProvider().notifier(), &StateNotifier::changed, this,
            &PrivateWatchlistPage::_choicesChanged);
    // Outdated lists have to go before the first _choicesChanged, which would otherwise obtain one
    // of them. That first call always follows a list, as _followed is still null.
    watchlistNotifierProvider().dropIfChanged();
    _choicesChanged();
}

void PrivateWatchlistPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // After a drop _list may no longer be the provider's list, so the page obtains one again even
    // though its parameters are the same.
    if (watchlistNotifierProvider().dropIfChanged())
        _follow();
}

// Cuts the list's signal before the members are destroyed, so no change can reach _sync during
// teardown. If the notifier has already gone, Qt has removed the connection itself.
PrivateWatchlistPage::~PrivateWatchlistPage() {
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
}

QList<MovieItemWidget *> PrivateWatchlistPage::tiles() const {
    QList<MovieItemWidget *> out;
    // The cast relies on the cells coming from the tile builder in _sync; a cell of another type
    // would make it invalid.
    for (QWidget *cell : _grid->cells())
        out.append(static_cast<MovieItemWidget *>(cell));
    return out;
}

void PrivateWatchlistPage::chooseKind(const QString &kind) {
    _kind = kind;
    _choicesChanged();
}

QWidget *PrivateWatchlistPage::openKindSheet() {
    auto *sheet = new OverlayPanel(window(), 1.0);
    sheet->setObjectName(QStringLiteral("kindSheet"));
    sheet->setBottomSheet(true);
    auto *column = new QVBoxLayout(sheet->box());
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(4);
    // The sheet is created over the window, not the page, so the click handler checks that the
    // page still exists before using it.
    QPointer<PrivateWatchlistPage> self = this;
    for (const Kind &k : kinds()) {
        auto *b = new QPushButton(k.text, sheet->box());
        b->setObjectName(k.key.isEmpty() ? QStringLiteral("kindNone") : QStringLiteral("kind_") + k.key);
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(StyleConstants::textSubTitleBold().font);
        b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; "
                                        "padding: 10px; text-align: right; }")
                             .arg(k.key == _kind ? StyleConstants::pink().name() : QStringLiteral("white")));
        const QString key = k.key;
        connect(b, &QPushButton::clicked, sheet, [self, sheet, key] {
            sheet->close();
            if (self)
                self->chooseKind(key);
        });
        column->addWidget(b);
    }
    sheet->present();
    // At most 40 % of the window high: the four rows take less.
    sheet->box()->setMaximumHeight(int(window()->height() * 0.4));
    return sheet;
}

// Marks the buttons from the current choices, then decides whether another list is needed. It may
// be called when nothing has changed, in which case the tiles stay.
void PrivateWatchlistPage::_choicesChanged() {
    const QString type = selectedWatchlistTypeProvider().value();
    const QStringList values = {QString(), QStringLiteral("movie"), QStringLiteral("series")};
    for (int i = 0; i < _types.size(); ++i)
        CollectionParts::setChosen(_types.at(i), values.at(i) == type);
    CollectionParts::setChosen(_kindButton, !_kind.isEmpty());
    // A copy, not a reference: update works on the same rule object, and the old values are needed
    // for the comparison below.
    const QueryParams before = _rule.params();
    const QueryParams &now = _rule.update(type, _kind);
    // Equal parameters are not enough: the provider may hold a different list object for them, and
    // then the page must move to that one.
    if (!_followed || now != before || _list != watchlistNotifierProvider().find(now))
        _follow();
}

// The old connection is removed first. Without that, the previous list would still trigger _sync,
// and obtaining the same list again would connect it twice.
void PrivateWatchlistPage::_follow() {
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
    _grid->clear(); // other parameters, another list
    _list = &watchlistNotifierProvider().obtain(_rule.params());
    _followed = _list->notifier();
    connect(_followed, &StateNotifier::changed, this, &PrivateWatchlistPage::_sync);
    // A list that is already filled may have nothing new to signal, so its present state is drawn
    // at once.
    _sync();
}

void PrivateWatchlistPage::_sync() {
    if (!_followed)
        return;
    const std::vector<Result> &items = _list->items();
    _grid->setTail(_list->tail());
    // A later page that could not be had keeps the tiles and offers a retry.
    if (items.empty() || (_list->state() == LoadState::Failed && !_list->awaitsRetry())) {
        _grid->clear();
        const bool loading = _list->state() == LoadState::Loading;
        // With nothing to show, only a list in the Loading state gets the animation; any other
        // state, a failed first page included, gets the empty view.
        _content = loading ? Content::Loading : Content::Empty;
        _stack->setCurrentWidget(loading ? _loading : _empty);
        return;
    }
    // One key per item, in list order: an id of 42 gives "42", a record without an id gives an
    // empty key.
    QStringList keys;
    for (const Result &r : items)
        keys.append(r.id ? QString::number(*r.id) : QString());
    _grid->sync(keys, [this, &items](int index, QWidget *parent) {
        const Result &r = items[index];
        QWidget *holder =
            CollectionParts::tileAction(QStringLiteral("removeMark"), QStringLiteral("✕"), QStringLiteral("#BA1A1A"));
        auto *trash = holder->findChild<QPushButton *>();
        const QString id = r.id ? QString::number(*r.id) : QString();
        // The button sends this signal itself, so the plain pointer is valid when the handler
        // runs. Later steps use a guarded one.
        connect(trash, &QPushButton::clicked, this, [this, id, trash] { confirmDelete(id, trash); });
        auto *tile = buildMovieItem(searchTileData(r), holder, false);
        tile->setParent(parent);
        return tile;
    });
    _content = Content::Tiles;
    _stack->setCurrentWidget(_grid);
}

void PrivateWatchlistPage::confirmDelete(const QString &id, QPushButton *button) {
    QDialog *dialog = CollectionParts::deleteQuestion(window());
    QPointer<QPushButton> guard = button;
    // The answer arrives later, when the tile may have been rebuilt, hence the guarded button. A
    // dialog left without confirming gives no answer and nothing is deleted.
    QCoro::connect(askDialog(dialog, [] { return QStringLiteral("confirm"); }), this,
                   [this, id, guard](std::optional<QString> answer) {
                       if (answer)
                           _delete(id, guard);
                   });
}

// The button is off while the request runs, so a second click cannot send it again, and comes back
// on whatever the result. The grid is not touched here; tiles change through _sync.
void PrivateWatchlistPage::_delete(const QString &id, QPointer<QPushButton> button) {
    if (!_followed)
        return;
    if (button)
        button->setEnabled(false);
    QCoro::connect(watchlistNotifierProvider().deleteItem(*_list, id), this, [this, button](bool removed) {
        if (button)
            button->setEnabled(true);
        if (removed)
            showRemoved(this);
    });
}

#include "moc_private_watchlist_page.cpp"
