/*
 * Shows the user's lists as cards and starts creating, editing and deleting them. _follow() takes
 * the current list object from myArchiveNotifierProvider and listens to it; _sync() turns its
 * state into one page of the stack: loading, empty, failed or the cards. When the provider
 * replaces the object, _follow() runs again and drops the old connection first. _deleting holds
 * the id of the list being deleted, and while it is set further deletes are refused and the delete
 * buttons are disabled.
 */
#include "ui/pages/collection/public_collection_list_page.h"

#include "core/repositories/collections/collection_cells.h"
#include "ui/feedback/dialog_answer.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/collection/card_grid.h"
#include "ui/pages/collection/collection_parts.h"
#include "ui/pages/collection/list_card.h"
#include "ui/style/style_constants.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Fields the data leaves out become empty text or 0. The values are matched to Entry by position
// (id, title, count, date, images), so swapping two strings would compile and show the wrong text.
ListCard::Entry cardEntry(const MyArchiveListDataModel::ListElement &e) {
    return ListCard::Entry{e.id.value_or(QString()), e.title.value_or(QString()), e.count.value_or(0),
                           e.date.value_or(QString()), e.images};
}
} // namespace

PublicCollectionListPage::PublicCollectionListPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PublicCollectionListPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 16);
    column->setSpacing(16);
    auto *header = new QHBoxLayout();
    header->addLayout(CollectionParts::titleWithRule(QStringLiteral("لیست عمومی"), this));
    header->addStretch(1);
    _newList = new QPushButton(QStringLiteral("لیست جدید"), this);
    _newList->setObjectName(QStringLiteral("newList"));
    _newList->setCursor(Qt::PointingHandCursor);
    _newList->setFont(StyleConstants::textSubTitleBold().font);
    _newList->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: #FF437E; border-radius: 12px; padding: 8px 22px; }"));
    connect(_newList, &QPushButton::clicked, this, &PublicCollectionListPage::openNewList);
    header->addWidget(_newList, 0, Qt::AlignBottom);
    column->addLayout(header);

    _stack = new QStackedWidget(this);
    column->addWidget(_stack, 1);
    _loading = new QWidget(_stack); // nothing is shown while the lists load
    _stack->addWidget(_loading);
    _empty = LoadingMixin::entryEmpty(QStringLiteral("اولین لیست عمومی خودتون رو بسازید!"), _stack);
    _stack->addWidget(_empty);
    // The failure view offers to read the lists again.
    _failed = new QWidget(_stack);
    auto *failedColumn = new QVBoxLayout(_failed);
    failedColumn->addWidget(LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _failed), 1);
    auto *retry = CollectionParts::outlinedButton(QStringLiteral("تلاش مجدد"), _failed);
    retry->setObjectName(QStringLiteral("retry"));
    // The button reloads nothing itself: it discards the provider's lists, and the replaced()
    // connection below brings in the new ones through _follow().
    connect(retry, &QPushButton::clicked, this, [] { myArchiveNotifierProvider().invalidate(); });
    failedColumn->addWidget(retry, 0, Qt::AlignHCenter);
    failedColumn->addStretch(1);
    _stack->addWidget(_failed);
    _grid = new CardGrid(CardGrid::cardGap, [](int width) { return StyleConstants::calculateItemsCount(width); }, _stack);
    _grid->setObjectName(QStringLiteral("myListGrid"));
    _stack->addWidget(_grid);

    // A submit or an added title discards the lists: take the new ones.
    connect(myArchiveNotifierProvider().replaced(), &StateNotifier::changed, this, &PublicCollectionListPage::_follow);
    // Has to stay last: _follow() ends in _sync(), which needs the grid and the other stack pages
    // to exist.
    _follow();
}

// QObject cuts connections only in its own destructor, after the members of this class are gone. A
// change signalled in between would run _sync() on them, so the link is cut here.
PublicCollectionListPage::~PublicCollectionListPage() {
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
}

// The cast relies on the builder in _sync() putting nothing but ListCards into the grid.
QList<ListCard *> PublicCollectionListPage::cards() const {
    QList<ListCard *> out;
    for (QWidget *cell : _grid->cells())
        out.append(static_cast<ListCard *>(cell));
    return out;
}

// The privacy arrives as an optional number: 1 gives true, 0 gives false, and an absent value
// gives true.
NewPublicListPage::Values PublicCollectionListPage::editValues(const MyArchiveListDataModel::ListElement &entry) {
    NewPublicListPage::Values values;
    values.isEdit = true;
    values.listId = entry.id.value_or(QString());
    values.title = entry.title.value_or(QString());
    // A list whose privacy is not told is taken as private (never exposed by
    // a rename); a told one keeps what it is, and so does its description.
    values.isPrivate = entry.isPrivate ? *entry.isPrivate == 1 : true;
    values.description = entry.description.value_or(QString());
    return values;
}

void PublicCollectionListPage::openNewList() {
    NewPublicListPage::open(window(), NewPublicListPage::Values{});
}

// Looks the entry up by id in the followed list, because a card's own Entry carries no kind,
// privacy or description. An id that is no longer there opens nothing.
void PublicCollectionListPage::openEdit(const QString &id) {
    if (!_followed)
        return;
    for (const auto &entry : _list->items()) {
        if (entry.id == id) {
            // The form takes the kind from the provider, not from Values. "series" gives 1 and any
            // other stated kind 0; an unstated one leaves the provider as it was.
            if (entry.type)
                selectedNewListTypeProvider().set(*entry.type == QLatin1String("series") ? 1 : 0);
            NewPublicListPage::open(window(), editValues(entry));
            return;
        }
    }
}

void PublicCollectionListPage::confirmDelete(const QString &id) {
    if (!_deleting.isEmpty())
        return; // one delete at a time
    QDialog *dialog = CollectionParts::deleteQuestion(window());
    QCoro::connect(askDialog(dialog, [] { return QStringLiteral("confirm"); }), this,
                   [this, id](std::optional<QString> answer) {
                       // Only whether there is an answer counts; its text is not looked at.
                       if (answer)
                           _delete(id);
                   });
}

void PublicCollectionListPage::_delete(const QString &id) {
    // Tested again although confirmDelete() did so: the question stays open for a while, and
    // another delete may have begun meanwhile.
    if (!_deleting.isEmpty())
        return;
    _deleting = id;
    _sync(); // the delete buttons wait for the answer
    // _deleting is cleared whatever the result, so a failed delete does not leave the buttons
    // disabled.
    QCoro::connect(myArchiveNotifierProvider().deleteItem(id), this, [this](bool) {
        _deleting.clear();
        _sync();
    });
}

void PublicCollectionListPage::_follow() {
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
    // Emptied before the new object is taken, so that no card built from the old one stays on
    // screen.
    _grid->clear();
    _list = &myArchiveNotifierProvider().obtain();
    _watch = _list->watch();
    _followed = _list->notifier();
    connect(_followed, &StateNotifier::changed, this, &PublicCollectionListPage::_sync);
    // The connection tells of later changes only; this call shows the state the object is in
    // already.
    _sync();
}

void PublicCollectionListPage::_sync() {
    if (!_followed)
        return;
    // Tested before the items, so a failure is shown even when the object still holds some. The
    // grid keeps its cells meanwhile and is merely not the current page.
    if (_list->state() == LoadState::Failed) {
        _content = Content::Failed;
        _stack->setCurrentWidget(_failed);
        return;
    }
    const auto &items = _list->items();
    if (items.empty()) {
        _grid->clear();
        // busy() counts as loading too, so the invitation to make a first list does not appear
        // while an answer is still due.
        const bool loading = _list->state() == LoadState::Loading || _list->busy();
        _content = loading ? Content::Loading : Content::Empty;
        _stack->setCurrentWidget(loading ? _loading : _empty);
        return;
    }
    // One key for each entry, in the same order: the builder below uses its index on items, so
    // leaving out an entry without an id would pair the later cards with the wrong lists.
    QStringList keys;
    for (const auto &entry : items)
        keys.append(entry.id.value_or(QString()));
    // items is captured by reference for use during this sync() call only. The click handlers live
    // as long as the card, so they hold the id by value, not the index, which may point to another
    // list by then.
    _grid->sync(keys, [this, &items](int index, QWidget *parent) {
        auto *card = new ListCard(cardEntry(items[index]), parent);
        card->addOwnerActions();
        const QString id = items[index].id.value_or(QString());
        connect(card, &ListCard::editRequested, this, [this, id] { openEdit(id); });
        connect(card, &ListCard::itemsRequested, this, [id] { CollectionParts::openListEditor(id); });
        connect(card, &ListCard::deleteRequested, this, [this, id] { confirmDelete(id); });
        return card;
    });
    // Goes over all the cards, not just newly built ones, since _delete() calls _sync() before and
    // after its request to switch the buttons off and on.
    for (ListCard *card : cards())
        card->deleteButton()->setEnabled(_deleting.isEmpty());
    _content = Content::Cards;
    _stack->setCurrentWidget(_grid);
}

#include "moc_public_collection_list_page.cpp"
