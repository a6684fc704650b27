#pragma once

#include "core/repositories/search/complex_search_notifier.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

class ListTailCell;
class MovieItemWidget;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class OptionSheet;

// Which filter controls a results screen offers (all off unless asked for).
struct SearchResultFilters {
    bool genreFilter = false;
    bool dayFilter = false;
    bool imdbFilter = false;
    bool sortButtons = false;
    bool displayOrder = false;
    bool typeFilter = false;
};

// The results of a search parameter map as a grid of title tiles, growing a
// page at a time near the end. The screen owns only its map: a filter
// changes it and drops the list of the old map, so the grid starts again
// from page 1; a new page only adds tiles.
class SearchResultPage : public QWidget {
    Q_OBJECT
public:
    enum class Content { Loading, Empty, Tiles };
    static constexpr int endDistance = 100;

    SearchResultPage(QueryParams params, QString title, SearchResultFilters filters,
                     QWidget *parent = nullptr);
    ~SearchResultPage() override;

    // The broadcast day key of a date: Saturday "1" … Friday "7".
    static QString dayKey(const QDate &date);
    // The name of a day key, empty for any other key.
    static QString dayName(const QString &key);
    static QList<FilterOption> dayOptions();

    const QueryParams &params() const { return *_key; }
    const SearchResultFilters &filters() const { return _filters; }
    Content content() const { return _content; }
    QString foundText() const;
    QList<MovieItemWidget *> tiles() const { return _tiles; }
    int columnCount() const { return _columns; }
    QScrollArea *scrollArea() const { return _scroll; }
    ListTailCell *tailCell() const { return _tail; }
    SearchList *list() const { return _list; }
    QPushButton *filterButton(const QString &name) const { return _buttons.value(name); }
    QList<QPushButton *> filterButtons() const;

    // A filter changed: the map changes in place and the list starts afresh.
    void setParam(const QString &key, const QString &value);
    void chooseSort(int sort);
    void openSheet(const QString &key);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _buildFilterRow(QHBoxLayout *row);
    void _restart(QueryParams params);
    void _follow();
    void _unfollow();
    void _sync();
    void _placeTiles(bool force);
    void _checkEnd();
    void _syncButtons();

    ParamsKey _key;
    QString _title;
    SearchResultFilters _filters;
    SearchList *_list = nullptr;
    SearchList::Watch _watch;
    QPointer<StateNotifier> _followed;
    Content _content = Content::Loading;
    QLabel *_found = nullptr;
    QStackedWidget *_stack = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_empty = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_gridHost = nullptr;
    QGridLayout *_grid = nullptr;
    QList<MovieItemWidget *> _tiles;
    ListTailCell *_tail = nullptr;
    int _columns = 0;
    QMap<QString, QPushButton *> _buttons;
};
