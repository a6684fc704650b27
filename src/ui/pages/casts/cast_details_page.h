#pragma once

#include "core/repositories/cast/cast_details_provider.h"
#include "core/repositories/search/complex_search_notifier.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ItemsListWidget;
class NetworkImage;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

// A person's page: the person (picture, name, IMDb link) beside the titles
// they worked on, with type buttons and a sort choice. The page owns its
// search parameters; a new type or sort drops the list of the old ones, so
// the titles start again from page 1.
class CastDetailsPage : public QWidget {
    Q_OBJECT
public:
    enum class Content { Loading, Empty, Person };
    enum class Titles { Loading, Empty, Tiles };
    static constexpr int endDistance = 500;

    explicit CastDetailsPage(QString id, QWidget *parent = nullptr);
    ~CastDetailsPage() override;

    const QString &id() const { return _id; }
    const QueryParams &searchParams() const { return *_key; }
    Content content() const { return _content; }
    Titles titles() const { return _titles; }
    QLabel *nameLabel() const { return _name; }
    QLabel *countLabel() const { return _count; }
    NetworkImage *image() const { return _image; }
    QPushButton *imdbButton() const { return _imdb; }
    QList<QPushButton *> typeButtons() const { return _types; }
    QPushButton *sortButton() const { return _sort; }
    ItemsListWidget *grid() const { return _grid; }
    QScrollArea *scrollArea() const { return _scroll; }
    SearchList *list() const { return _list; }

    // The text after "تعداد آثار": the count and "اثر".
    static QString countText(const std::optional<qint64> &count);

    void chooseType(int type);
    void chooseSort(const QString &key);
    void openSortSheet();

private:
    void _showPerson();
    void _restart(QueryParams params);
    void _follow();
    void _unfollow();
    void _syncTitles();
    void _syncTypes();
    void _checkEnd();

    QString _id;
    ParamsKey _key;
    Query<CastDetailsDataModel>::Watch _personWatch;
    Query<CastDetailsDataModel> *_person = nullptr;
    SearchList *_list = nullptr;
    SearchList::Watch _watch;
    QPointer<StateNotifier> _followed;
    Content _content = Content::Loading;
    Titles _titles = Titles::Loading;
    QStackedWidget *_stack = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_empty = nullptr;
    QScrollArea *_scroll = nullptr;
    NetworkImage *_image = nullptr;
    QLabel *_name = nullptr;
    QLabel *_count = nullptr;
    QPushButton *_imdb = nullptr;
    QList<QPushButton *> _types;
    QPushButton *_sort = nullptr;
    QStackedWidget *_titleStack = nullptr;
    QWidget *_titlesLoading = nullptr;
    QWidget *_titlesEmpty = nullptr;
    ItemsListWidget *_grid = nullptr;
    int _shown = 0;
};
