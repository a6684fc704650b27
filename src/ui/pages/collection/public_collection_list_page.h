#pragma once

#include "core/repositories/collections/my_archive_notifier.h"
#include "ui/pages/collection/new_public_list_page.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CardGrid;
class ListCard;
class QPushButton;
class QStackedWidget;

// The signed-in user's own lists: "لیست جدید" and a grid of list cards with
// their actions (edit details, edit titles, delete after a question). The
// lists are read again whenever the lists controller is discarded (after a
// submit or an added title).
class PublicCollectionListPage : public QWidget {
    Q_OBJECT
public:
    enum class Content { Loading, Empty, Failed, Cards };

    explicit PublicCollectionListPage(QWidget *parent = nullptr);
    ~PublicCollectionListPage() override;

    Content content() const { return _content; }
    QList<ListCard *> cards() const;
    QPushButton *newListButton() const { return _newList; }
    MyArchiveList *list() const { return _followed ? _list : nullptr; }

    // The dialog's starting values for a list of this screen.
    static NewPublicListPage::Values editValues(const MyArchiveListDataModel::ListElement &entry);
    void openNewList();
    void openEdit(const QString &id);
    // Asks first; "حذف" removes the list.
    void confirmDelete(const QString &id);

private:
    void _follow();
    void _sync();
    void _delete(const QString &id);

    MyArchiveList *_list = nullptr;
    MyArchiveList::Watch _watch;
    QPointer<StateNotifier> _followed;
    Content _content = Content::Loading;
    QPushButton *_newList = nullptr;
    QStackedWidget *_stack = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_empty = nullptr;
    QWidget *_failed = nullptr;
    CardGrid *_grid = nullptr;
    QString _deleting; // the list whose delete request runs
};
