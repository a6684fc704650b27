/*
 * Builds the page in two passes. The first gives each catalog row an empty slot in a scrolling
 * column, so the order on screen is the catalog's whichever search ends first, and obtains the
 * row's search list. The second calls _show on every row, as does each later change signal of a
 * list. _show waits until the list stops loading, then fills the slot with a header and titles, or
 * with the empty view.
 */
#include "ui/pages/home/online_page.h"

#include "core/state/busy_indicator.h"
#include "ui/controls/custom_scroll_behavior.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/home/home_items_widget1.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/home/home_row_header.h"

#include <QScrollArea>
#include <QVBoxLayout>

OnlinePage::OnlinePage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OnlinePage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("onlineScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: #010102; }"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 40);
    column->setSpacing(18);
    // The overlay goes when the first search ends (the API client dismisses it).
    BusyIndicator::instance().show();
    const auto specs = OnlineRowCatalog::rows();
    // Room for every row is reserved first, so emplace_back does not move the rows already made.
    _rows.reserve(std::size_t(specs.size()));
    for (int i = 0; i < specs.size(); ++i) {
        auto *slot = new QWidget(content);
        slot->setObjectName(QStringLiteral("onlineRow%1").arg(i));
        auto *slotLayout = new QVBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(slot);
        Row &row = _rows.emplace_back();
        row.slot = slot;
        row.spec = specs.at(i);
        row.list = &complexSearchNotifierProvider().obtain(makeParamsKey(row.spec.params), true);
        row.watch = row.list->watch();
        // The handler keeps the index and looks the row up on each signal, so it holds no
        // reference into the vector.
        connect(row.list->notifier(), &StateNotifier::changed, this, [this, i] { _show(_rows[std::size_t(i)]); });
    }
    // A list that ended before it was connected may send no further signal, so each row is tried
    // once here. One that is still loading is left for its signal.
    for (Row &row : _rows)
        _show(row);
    column->addStretch();
    scroll->setWidget(content);
    MyCustomScrollBehavior::apply(scroll);
    outer->addWidget(scroll);
}

// A row is drawn once, from the first page; later pages (fetched by the
// results screen on the same list) do not change the strip.
void OnlinePage::_show(Row &row) {
    if (row.shown || row.list->state() == LoadState::Loading)
        return;
    row.shown = true;
    // Failed and empty searches count as finished too, since the count goes up before the outcome
    // is looked at.
    ++_finished;
    // The cast holds because the constructor gave each slot a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(row.slot->layout());
    const std::vector<Result> &items = row.list->items();
    if (row.list->state() == LoadState::Failed || items.empty()) {
        layout->addWidget(LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), row.slot));
        return;
    }
    auto *header = new HomeRowHeader(row.spec.title, QString(), row.slot);
    header->addViewAll(QStringLiteral("مشاهده همه"));
    // The click handler gets its own copy of the spec and so does not depend on the Row.
    const OnlineRowSpec spec = row.spec;
    connect(header, &HomeRowHeader::viewAllClicked, this,
            [spec] { HomeLinks::openSearch(OnlineRowCatalog::viewAll(spec)); });
    layout->addWidget(header);
    QList<TitleSummary> titles;
    titles.reserve(qsizetype(items.size()));
    for (const Result &result : items)
        titles.append(TitleSummary::from(result));
    layout->addWidget(new HomeItemsWidget1(titles, row.slot));
}

#include "moc_online_page.cpp"
