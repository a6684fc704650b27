#pragma once

#include "core/repositories/collections/collection_archive_notifier.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CardGrid;
class CollectionCard;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QToolButton;

// The service's collections: a searchable grid of collection cards that grows
// a page at a time near its end. The search text is app-wide, so the screen
// reopens with the last search.
class CollectionArchivePage : public QWidget {
    Q_OBJECT
public:
    enum class Content { Loading, Empty, Cards };
    static constexpr int searchDelayMs = 2000;
    static constexpr int backdropHeight = 400;

    explicit CollectionArchivePage(QWidget *parent = nullptr);
    ~CollectionArchivePage() override;

    Content content() const { return _content; }
    QList<CollectionCard *> cards() const;
    QLineEdit *searchField() const { return _search; }
    QToolButton *clearButton() const { return _clear; }
    QTimer *searchTimer() const { return _timer; }
    CardGrid *grid() const { return _grid; }
    CollectionArchiveList *list() const { return _followed ? _list : nullptr; }

    // What the search timer does when it fires: stores the text and starts
    // the list again from page 1.
    void applySearch();
    void clearSearch();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _typed(const QString &text);
    void _follow(CollectionArchiveList &list);
    void _sync();
    void _nextPage();

    CollectionArchiveList *_list = nullptr;
    QPointer<StateNotifier> _followed;
    Content _content = Content::Loading;
    QWidget *_searchBox = nullptr;
    QLineEdit *_search = nullptr;
    QToolButton *_clear = nullptr;
    QTimer *_timer = nullptr;
    QStackedWidget *_stack = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_empty = nullptr;
    CardGrid *_grid = nullptr;
};
