#pragma once

#include "core/repositories/search/complex_search_notifier.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CardGrid;
class MovieItemWidget;
class QStackedWidget;

// The titles of one search parameter map as title tiles, each with an action
// over its poster: loading view, "چیزی پیدا نشد!" when empty or failed, and
// the next page near the end. It watches the map's search list while it
// follows it, so the list lives exactly as long as a view shows it. A title
// added at the front or removed changes only that tile.
class TitleTilesView : public QWidget {
    Q_OBJECT
public:
    enum class Content { None, Loading, Empty, Tiles };
    // Builds the action view of a tile for its result.
    using ActionBuilder = std::function<QWidget *(const Result &result, QWidget *parent)>;

    TitleTilesView(CardGrid *grid, ActionBuilder actions, QWidget *parent = nullptr);
    ~TitleTilesView() override;

    // Follows the list of `params`; an empty key follows nothing.
    void follow(const ParamsKey &params);
    const ParamsKey &params() const { return _params; }
    SearchList *list() const { return _followed ? _list : nullptr; }
    Content content() const { return _content; }
    QList<MovieItemWidget *> tiles() const;
    CardGrid *grid() const { return _grid; }

private:
    void _unfollow();
    void _sync();
    void _nextPage();

    ParamsKey _params;
    SearchList *_list = nullptr;
    SearchList::Watch _watch;
    QPointer<StateNotifier> _followed;
    ActionBuilder _actions;
    Content _content = Content::None;
    QStackedWidget *_stack = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_empty = nullptr;
    CardGrid *_grid = nullptr;
};
