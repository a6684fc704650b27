/*
 * Shows a searchable grid of list cards and keeps it in step with one shared list per search text.
 * Typed text waits in a timer; the timer or the clear button then runs applySearch, and _follow
 * picks the list for that text and connects to its notifier. Its changes reach _sync, which copies
 * the list's items, tail and state into the grid and the stacked views. Scrolling near the end
 * goes the other way, from the grid through _nextPage to the list. The raw _list pointer is used
 * only while _followed is not null.
 */
#include "ui/pages/collection/archive_list_page.h"

#include "ui/feedback/loading_mixin.h"
#include "ui/pages/collection/card_grid.h"
#include "ui/pages/collection/collection_parts.h"
#include "ui/pages/collection/list_card.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Absent fields turn into empty text or a count of 0, so a card can be built from a partial entry;
// the image is handed on as it is.
ListCard::Entry cardEntry(const UsersArchiveListDataModel::Result &r) {
    return ListCard::Entry{r.id.value_or(QString()), r.title.value_or(QString()), r.count.value_or(0),
                           r.date.value_or(QString()), r.image};
}
} // namespace

ArchiveListPage::ArchiveListPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ArchiveListPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 16);
    column->setSpacing(16);
    auto *header = new QHBoxLayout();
    header->addLayout(CollectionParts::titleWithRule(QStringLiteral("لیست عمومی کاربران"), this));
    header->addStretch(1);
    const CollectionParts::SearchField search =
        CollectionParts::searchField(QStringLiteral(" نام آرشیو را وارد نمایید"), this);
    _searchBox = search.box;
    _search = search.field;
    _clear = search.clear;
    header->addWidget(_searchBox, 0, Qt::AlignBottom);
    column->addLayout(header);

    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    _timer->setInterval(searchDelayMs);
    connect(_timer, &QTimer::timeout, this, &ArchiveListPage::applySearch);
    connect(_search, &QLineEdit::textEdited, this, &ArchiveListPage::_typed);
    connect(_clear, &QToolButton::clicked, this, &ArchiveListPage::clearSearch);

    _stack = new QStackedWidget(this);
    column->addWidget(_stack, 1);
    _loading = new QWidget(_stack); // nothing is shown while the first page loads
    _stack->addWidget(_loading);
    _empty = LoadingMixin::entryEmpty(QStringLiteral("چیزی یافت نشد !"), _stack);
    _stack->addWidget(_empty);
    _failed = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _stack);
    _stack->addWidget(_failed);
    _grid = new CardGrid(
        CardGrid::cardGap, [](int width) { return StyleConstants::calculateItemsCount(width, false, true); }, _stack);
    _grid->setObjectName(QStringLiteral("listGrid"));
    _stack->addWidget(_grid);
    connect(_grid, &CardGrid::endReached, this, &ArchiveListPage::_nextPage);
    connect(_grid, &CardGrid::retryRequested, this, [this] {
        if (_followed)
            _list->retry();
    });

    // The empty key follows the list without a search. _key is empty already, but _followed is
    // still null, so _follow doesn't return early.
    _follow(QString());
}

ArchiveListPage::~ArchiveListPage() {
    // The notifier is not owned by the page, so only its connections to this page are cut. A null
    // _followed means that it is gone already.
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
}

QList<ListCard *> ArchiveListPage::cards() const {
    QList<ListCard *> out;
    // The cast holds because the builder in _sync, the only one that makes cells for this grid,
    // returns ListCard objects.
    for (QWidget *cell : _grid->cells())
        out.append(static_cast<ListCard *>(cell));
    return out;
}

void ArchiveListPage::_typed(const QString &text) {
    // Each edit starts the wait afresh. Going from "abc" back to "ab" within the delay drops the
    // pending search, and the shown list stays.
    _timer->stop();
    if (CollectionParts::startsSearch(text))
        _timer->start();
}

void ArchiveListPage::applySearch() {
    // Stops a pending wait, so a direct call is not followed by a second search.
    _timer->stop();
    _follow(_search->text());
}

void ArchiveListPage::clearSearch() {
    _search->clear();
    // QLineEdit::clear does not emit textEdited, so _typed never runs here and the search has to
    // be applied directly.
    applySearch();
}

void ArchiveListPage::_follow(const QString &key) {
    if (_followed && key == _key)
        return;
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
    _key = key;
    _grid->clear(); // another text, another list
    _list = &archiveNotifierProvider().obtain(key);
    _followed = _list->notifier();
    connect(_followed, &StateNotifier::changed, this, &ArchiveListPage::_sync);
    // The list may hold items from an earlier search, so it is shown at once and not only on its
    // next change.
    _sync();
}

void ArchiveListPage::_sync() {
    if (!_followed)
        return;
    const auto &items = _list->items();
    _grid->setTail(_list->tail());
    if (items.empty()) {
        _grid->clear();
        switch (_list->state()) {
        case LoadState::Loading:
            _content = Content::Loading;
            _stack->setCurrentWidget(_loading);
            return;
        case LoadState::Failed:
            _content = Content::Failed;
            _stack->setCurrentWidget(_failed);
            return;
        case LoadState::Ready:
            // A ready list that is still busy counts as loading, which keeps the "nothing found"
            // text away until the request is over.
            _content = _list->busy() ? Content::Loading : Content::Empty;
            _stack->setCurrentWidget(_list->busy() ? _loading : _empty);
            return;
        }
    }
    QStringList keys;
    for (const auto &entry : items)
        keys.append(entry.id.value_or(QString()));
    // The builder holds items by reference, which is fine because sync calls it before returning
    // and does not keep it.
    _grid->sync(keys, [&items](int index, QWidget *parent) { return new ListCard(cardEntry(items[index]), parent); });
    _content = Content::Cards;
    _stack->setCurrentWidget(_grid);
}

void ArchiveListPage::_nextPage() {
    // The grid can report its end many times while it stays near it; the busy test lets one
    // request run at a time.
    if (_followed && !_list->busy() && _content == Content::Cards)
        ArchiveNotifier::nextPage(*_list);
}

void ArchiveListPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const QWidget *top = window();
    // A third of the window's width, not the page's: a window 1200 wide gives a box of 400.
    _searchBox->setFixedWidth(int((top ? top->width() : width()) / 3));
}

#include "moc_archive_list_page.cpp"
