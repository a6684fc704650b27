#pragma once

#include "core/repositories/seen/seen_notifier.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ListTailCell;
class QGridLayout;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class SeenEntryTile;
class SeenFilterSheet;

// The watch history: a grid of entries of the current kind filter, growing a
// page at a time as the user nears the end. An entry resumes playback (the
// title page goes on the stack under the player) or, after confirmation, is
// deleted. The grid follows the list in place: a new page adds tiles, a
// deletion removes them, so scroll position and loaded pages survive; a list
// invalidated elsewhere (after the player reported a position) is followed
// anew from page 1.
class SeenPage : public QWidget {
    Q_OBJECT
public:
    enum class Content { Loading, Empty, Entries };

    explicit SeenPage(QWidget *parent = nullptr);
    ~SeenPage() override;

    Content content() const { return _content; }
    QString filter() const { return _filter; }
    // Sets the filter and starts its list afresh from page 1.
    void setFilter(const QString &filter);
    SeenFilterSheet *openFilterSheet();
    QPushButton *filterButton() const { return _filterButton; }
    QScrollArea *scrollArea() const { return _scroll; }
    QList<SeenEntryTile *> tiles() const { return _tiles; }
    int columnCount() const { return _columns; }
    SeenNotifier *list() const { return _list; }
    bool showsNextPageProgress() const;

    void resume(const ListElement &entry);
    void confirmDelete(const ListElement &entry);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _follow();
    void _unfollow();
    void _sync();
    void _syncTiles(const std::vector<ListElement> &items);
    void _placeTiles(bool force);
    void _checkEnd();
    void _delete(const ListElement &entry);

    QString _filter;
    SeenNotifier *_list = nullptr;
    StateNotifier *_followed = nullptr;
    SeenList::Watch _watch;
    Content _content = Content::Loading;

    QPushButton *_filterButton;
    QStackedWidget *_stack;
    QWidget *_loading;
    QWidget *_empty;
    QScrollArea *_scroll;
    QWidget *_gridHost;
    QGridLayout *_gridLayout;
    ListTailCell *_nextPageProgress;
    QList<SeenEntryTile *> _tiles;
    int _columns = 0;
};
