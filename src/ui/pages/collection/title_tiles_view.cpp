/*
 * Keeps a four-page stack in step with one search list. follow() lets go of the old list, obtains
 * and watches the new one and connects its change signal; each change then runs _sync(), which
 * picks the loading, empty or grid page and hands the grid the tail and the item keys. The grid's
 * signals travel the other way and ask the list for a next page or a retry. _list is a raw
 * pointer, so it is used only while _followed is non-null.
 */
#include "ui/pages/collection/title_tiles_view.h"

#include "ui/controls/movie_item_widget.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/collection/card_grid.h"
#include "ui/pages/search/search_tile_data.h"

#include <QStackedWidget>
#include <QVBoxLayout>

TitleTilesView::TitleTilesView(CardGrid *grid, ActionBuilder actions, QWidget *parent)
    : QWidget(parent), _actions(std::move(actions)), _grid(grid) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _stack = new QStackedWidget(this);
    column->addWidget(_stack);
    // Must stay the first page added: follow() selects it by index 0 when the key is empty.
    auto *none = new QWidget(_stack);
    _stack->addWidget(none);
    _loading = LoadingMixin::entryLoading(_stack);
    _stack->addWidget(_loading);
    _empty = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _stack);
    _stack->addWidget(_empty);
    _grid->setParent(_stack);
    _stack->addWidget(_grid);
    connect(_grid, &CardGrid::endReached, this, &TitleTilesView::_nextPage);
    connect(_grid, &CardGrid::retryRequested, this, [this] {
        if (_followed)
            _list->retry(true);
    });
}

TitleTilesView::~TitleTilesView() {
    _unfollow();
}

QList<MovieItemWidget *> TitleTilesView::tiles() const {
    QList<MovieItemWidget *> out;
    for (QWidget *cell : _grid->cells())
        out.append(static_cast<MovieItemWidget *>(cell));
    return out;
}

void TitleTilesView::follow(const ParamsKey &params) {
    _unfollow();
    _grid->clear();
    _params = params;
    if (!params) {
        _content = Content::None;
        _stack->setCurrentIndex(0);
        return;
    }
    _list = &complexSearchNotifierProvider().obtain(params);
    _watch = _list->watch();
    _followed = _list->notifier();
    connect(_followed, &StateNotifier::changed, this, &TitleTilesView::_sync);
    _sync();
}

void TitleTilesView::_unfollow() {
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
    _followed = nullptr;
    _list = nullptr;
    _watch.release(); // the last view to leave discards the list
}

void TitleTilesView::_sync() {
    if (!_followed)
        return;
    const std::vector<Result> &items = _list->items();
    _grid->setTail(_list->tail());
    if (items.empty()) {
        _grid->clear();
        // Every state but Loading counts as empty here, so a failed first page looks the same as a
        // search without results.
        const bool loading = _list->state() == LoadState::Loading;
        _content = loading ? Content::Loading : Content::Empty;
        _stack->setCurrentWidget(loading ? _loading : _empty);
        return;
    }
    QStringList keys;
    for (const Result &r : items)
        keys.append(r.id ? QString::number(*r.id) : QString());
    // Keys and items share positions, so the index the grid passes back picks the matching result.
    _grid->sync(keys, [this, &items](int index, QWidget *parent) {
        const Result &r = items[index];
        QWidget *actions = _actions ? _actions(r, nullptr) : nullptr;
        auto *tile = buildMovieItem(searchTileData(r), actions, true);
        tile->setParent(parent);
        return tile;
    });
    _content = Content::Tiles;
    _stack->setCurrentWidget(_grid);
}

void TitleTilesView::_nextPage() {
    // Needs an idle list and tiles on screen, so an end signal during a running request is
    // dropped.
    if (_followed && !_list->busy() && _list->hasMore() && _content == Content::Tiles)
        ComplexSearchNotifier::nextPage(*_list, true);
}

#include "moc_title_tiles_view.cpp"
