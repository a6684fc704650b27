/*
 * Shows the collections as a searchable grid under a shaded backdrop. The search text lives in an
 * app-wide provider: the constructor reads it, and applySearch writes it and refreshes the list.
 * _follow connects to the list's notifier, whose changes bring _sync to rebuild the grid and
 * choose the visible view. The grid's end and retry signals go back to the list, guarded by
 * _followed because _list is a raw pointer.
 */
#include "ui/pages/collection/collection_archive_page.h"

#include "core/repositories/collections/collection_cells.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/collection/card_grid.h"
#include "ui/pages/collection/collection_card.h"
#include "ui/pages/collection/collection_parts.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

CollectionArchivePage::CollectionArchivePage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CollectionArchivePage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 48, 32, 16);
    column->setSpacing(16);
    auto *header = new QHBoxLayout();
    header->addLayout(CollectionParts::titleWithRule(QStringLiteral("کالکشن ها"), this));
    header->addStretch(1);
    const CollectionParts::SearchField search =
        CollectionParts::searchField(QStringLiteral(" نام کالکشن را وارد نمایید"), this);
    _searchBox = search.box;
    _search = search.field;
    _clear = search.clear;
    // setText emits textChanged but not textEdited, so the clear button appears for a restored
    // search while no search timer starts.
    _search->setText(collectionArchiveSearchProvider().value());
    header->addWidget(_searchBox, 0, Qt::AlignBottom);
    column->addLayout(header);

    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    _timer->setInterval(searchDelayMs);
    connect(_timer, &QTimer::timeout, this, &CollectionArchivePage::applySearch);
    connect(_search, &QLineEdit::textEdited, this, &CollectionArchivePage::_typed);
    connect(_clear, &QToolButton::clicked, this, &CollectionArchivePage::clearSearch);

    _stack = new QStackedWidget(this);
    column->addWidget(_stack, 1);
    _loading = LoadingMixin::entryLoading(_stack);
    _stack->addWidget(_loading);
    _empty = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _stack);
    _stack->addWidget(_empty);
    _grid = new CardGrid(CardGrid::cardGap, [](int width) { return StyleConstants::calculateItemsCount(width); }, _stack);
    _grid->setObjectName(QStringLiteral("collectionGrid"));
    _stack->addWidget(_grid);
    connect(_grid, &CardGrid::endReached, this, &CollectionArchivePage::_nextPage);
    connect(_grid, &CardGrid::retryRequested, this, [this] {
        if (_followed)
            _list->retry();
    });

    _follow(collectionArchiveNotifierProvider().obtain());
}

CollectionArchivePage::~CollectionArchivePage() {
    // The notifier is not owned by the page, so only the connections to this page are removed.
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
}

QList<CollectionCard *> CollectionArchivePage::cards() const {
    QList<CollectionCard *> out;
    // Each cell comes from the builder in _sync, which makes CollectionCard objects, so the cast
    // holds.
    for (QWidget *cell : _grid->cells())
        out.append(static_cast<CollectionCard *>(cell));
    return out;
}

void CollectionArchivePage::_typed(const QString &text) {
    // Every edit restarts the delay, and text that is too short also cancels a search that was
    // waiting.
    _timer->stop();
    // One or two letters find too much to be worth a request.
    if (CollectionParts::startsSearch(text))
        _timer->start();
}

void CollectionArchivePage::applySearch() {
    _timer->stop();
    // The text is stored before the refresh, which takes no text itself.
    collectionArchiveSearchProvider().set(_search->text());
    _follow(collectionArchiveNotifierProvider().refresh());
}

void CollectionArchivePage::clearSearch() {
    // Clearing by code does not emit textEdited, so the timer stays out of it and the search is
    // applied right away.
    _search->clear();
    applySearch();
}

// Takes the list that is to be shown. When its notifier is the one already followed, the
// connection is kept, since a second one would run _sync twice per change; otherwise the old
// notifier is let go first. The view is synced in both cases.
void CollectionArchivePage::_follow(CollectionArchiveList &list) {
    if (_followed && _followed != list.notifier())
        disconnect(_followed, nullptr, this, nullptr);
    if (_followed != list.notifier()) {
        _list = &list;
        _followed = list.notifier();
        connect(_followed, &StateNotifier::changed, this, &CollectionArchivePage::_sync);
    }
    _sync();
}

void CollectionArchivePage::_sync() {
    if (!_followed)
        return;
    const auto &items = _list->items();
    _grid->setTail(_list->tail());
    // Loading is tested before the items, so a list starting again hides its cards even if it
    // still holds some.
    if (_list->state() == LoadState::Loading) {
        _grid->clear();
        _content = Content::Loading;
        _stack->setCurrentWidget(_loading);
        return;
    }
    // Without items, every state other than Loading ends in this view.
    if (items.empty()) {
        _grid->clear();
        _content = Content::Empty;
        _stack->setCurrentWidget(_empty);
        return;
    }
    QStringList keys;
    // Entries without an id share the empty key; the grid numbers equal keys, so each still gets
    // its own card.
    for (const auto &entry : items)
        keys.append(entry.id ? QString::number(*entry.id) : QString());
    _grid->sync(keys, [&items](int index, QWidget *parent) { return new CollectionCard(items[index], parent); });
    _content = Content::Cards;
    _stack->setCurrentWidget(_grid);
}

void CollectionArchivePage::_nextPage() {
    // Further pages are asked for only while cards are up and no request is running, as the end
    // may be reported repeatedly.
    if (_followed && !_list->busy() && _content == Content::Cards)
        CollectionArchiveNotifier::nextPage(*_list);
}

void CollectionArchivePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const QWidget *top = window();
    // The fraction is cut off: a window 1000 wide gives a box of 434.
    _searchBox->setFixedWidth(int((top ? top->width() : width()) / 2.3));
}

void CollectionArchivePage::paintEvent(QPaintEvent *) {
    // The backdrop over the top of the screen fades into the page.
    QPainter p(this);
    // The gradient and the filled area share backdropHeight, so the page's background colour is
    // reached exactly at the lower edge.
    QLinearGradient shade(0, 0, 0, backdropHeight);
    shade.setColorAt(0, QColor::fromRgba(0xFF1E1530));
    shade.setColorAt(1, StyleConstants::background());
    p.fillRect(QRect(0, 0, width(), backdropHeight), shade);
}

#include "moc_collection_archive_page.cpp"
