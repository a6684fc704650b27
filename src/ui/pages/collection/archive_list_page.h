/*
 * Declares the page that pairs a delayed search field with a card grid and switches between
 * stacked views by the state of the list it follows. The widgets stay for the page's life, while
 * the followed list is exchanged when the search text changes.
 */
#pragma once

#include "core/repositories/collections/archive_notifier.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CardGrid;
class ListCard;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QToolButton;

// The public lists of all users: a searchable grid of list cards. Each
// distinct search text has its own list, kept for the process.
class ArchiveListPage : public QWidget {
    Q_OBJECT
public:
    // Names the view that is up; _sync sets it together with the stack's current widget.
    enum class Content { Loading, Empty, Failed, Cards };
    static constexpr int searchDelayMs = 2000;

    explicit ArchiveListPage(QWidget *parent = nullptr);
    ~ArchiveListPage() override;

    Content content() const { return _content; }
    QList<ListCard *> cards() const;
    QLineEdit *searchField() const { return _search; }
    QTimer *searchTimer() const { return _timer; }
    CardGrid *grid() const { return _grid; }
    // Gives null once the notifier is gone, so callers never get a pointer the page itself would
    // no longer use.
    ArchiveList *list() const { return _followed ? _list : nullptr; }
    QString key() const { return _key; }

    void applySearch();
    void clearSearch();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _typed(const QString &text);
    void _follow(const QString &key);
    void _sync();
    void _nextPage();

    QString _key;
    ArchiveList *_list = nullptr;
    // Set together with _list in _follow. It turns null when the notifier is destroyed, which
    // marks _list as unusable.
    QPointer<StateNotifier> _followed;
    Content _content = Content::Loading;
    QWidget *_searchBox = nullptr;
    QLineEdit *_search = nullptr;
    QToolButton *_clear = nullptr;
    QTimer *_timer = nullptr;
    QStackedWidget *_stack = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_empty = nullptr;
    QWidget *_failed = nullptr;
    CardGrid *_grid = nullptr;
};
