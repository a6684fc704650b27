#pragma once

#include "core/repositories/collections/watchlist_notifier.h"
#include "core/repositories/collections/watchlist_params.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CardGrid;
class MovieItemWidget;
class QPushButton;
class QStackedWidget;

// The private watchlist: a type row and a kind sheet over a grid of title
// tiles, each with a remove action that asks first. A changed choice follows
// the list of the new parameters; the old tiles go. Shown again after the
// watch list changed elsewhere, it reads the list afresh.
class PrivateWatchlistPage : public QWidget {
    Q_OBJECT
public:
    enum class Content { Loading, Empty, Tiles };
    struct Kind {
        QString text;
        QString key;
    };
    static QList<Kind> kinds();

    explicit PrivateWatchlistPage(QWidget *parent = nullptr);
    ~PrivateWatchlistPage() override;

    Content content() const { return _content; }
    QList<MovieItemWidget *> tiles() const;
    QList<QPushButton *> typeButtons() const { return _types; }
    QPushButton *kindButton() const { return _kindButton; }
    QString kind() const { return _kind; }
    const QueryParams &params() const { return _rule.params(); }
    WatchlistList *list() const { return _followed ? _list : nullptr; }
    CardGrid *grid() const { return _grid; }

    void chooseKind(const QString &kind);
    // The sheet of kinds; a choice closes it.
    QWidget *openKindSheet();
    // Asks first; "حذف" takes the title off the watchlist.
    void confirmDelete(const QString &id, QPushButton *button);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _choicesChanged();
    void _follow();
    void _sync();
    void _delete(const QString &id, QPointer<QPushButton> button);

    WatchlistParams _rule;
    QString _kind;
    WatchlistList *_list = nullptr;
    QPointer<StateNotifier> _followed;
    Content _content = Content::Loading;
    QList<QPushButton *> _types;
    QPushButton *_kindButton = nullptr;
    QStackedWidget *_stack = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_empty = nullptr;
    CardGrid *_grid = nullptr;
};
