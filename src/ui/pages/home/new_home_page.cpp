/*
 * Turns the start-up record into the scrolling home page and builds it anew on each change of the
 * query. _rebuild() drops the old content, then shows a loading view, an empty view or a scroll
 * area holding the carousel and the planned rows. HomeRowLayout decides which rows appear and with
 * what options, and _buildRow() turns each plan into widgets. The pointers to the scroll area,
 * carousel and strip scroll bars all point into the current content, so they are reset together
 * with it.
 */
#include "ui/pages/home/new_home_page.h"

#include "core/repositories/splash/splash_data_provider.h"
#include "ui/controls/custom_scroll_behavior.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/home/continue_watching_row.h"
#include "ui/pages/home/genre_row.h"
#include "ui/pages/home/home_items_widget1.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/home/home_parts.h"
#include "ui/pages/home/home_row_header.h"
#include "ui/pages/home/series_card.h"
#include "ui/pages/home/suggested_carousel.h"
#include "ui/pages/home/week_card.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
QList<TitleSummary> summaries(const QList<NewMovie> &movies) {
    QList<TitleSummary> out;
    for (const NewMovie &m : movies)
        out.append(TitleSummary::from(m));
    return out;
}
} // namespace

NewHomePage::NewHomePage(QWidget *parent) : QWidget(parent), _layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("NewHomePage"));
    _layout->setContentsMargins(0, 0, 0, 0);
    Query<SplashDataModel> &query = splashDataProvider();
    // Connected before watch(), so a change signalled during that call is not missed; the direct
    // _rebuild() below then draws the state as it stands.
    connect(query.notifier(), &StateNotifier::changed, this, &NewHomePage::_rebuild);
    _watch = query.watch();
    _rebuild();
}

int NewHomePage::_carouselHeight() const {
    const int windowHeight = window() ? window()->height() : height();
    // Leaves 330 pixels of the window for what lies outside the carousel, but never goes below
    // 360: a window 900 high gives 570, and one 600 high gives 360 instead of 270.
    return std::max(360, windowHeight - 330);
}

void NewHomePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // There is no carousel while the loading or empty view is shown.
    if (_carousel)
        _carousel->setFixedHeight(_carouselHeight());
}

void NewHomePage::_rebuild() {
    if (_content) {
        // Deletion waits for the event loop, so a rebuild is possible even while a widget of the
        // old content is still handling an event.
        _content->deleteLater();
        _content = nullptr;
    }
    // These would otherwise point at widgets about to be deleted, and resizeEvent() or the getters
    // would use them.
    _scroll = nullptr;
    _carousel = nullptr;
    _positions.clear();
    const Query<SplashDataModel> &query = splashDataProvider();
    // Loading is tested first, then failure, so a failed query shows the empty view even if it
    // holds a value. The test for a missing value protects the dereference in the last branch.
    if (query.state() == LoadState::Loading) {
        _content = LoadingMixin::entryLoading(this);
    } else if (query.state() == LoadState::Failed || !query.value()) {
        _content = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), this);
    } else {
        _scroll = new QScrollArea(this);
        _scroll->setObjectName(QStringLiteral("homeScroll"));
        _scroll->setFrameShape(QFrame::NoFrame);
        _scroll->setWidgetResizable(true);
        _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: #010102; }"));
        // Built without a parent, since setWidget() takes ownership of the column.
        _scroll->setWidget(_buildRowsByApiOrder(*query.value(), nullptr));
        MyCustomScrollBehavior::apply(_scroll);
        _content = _scroll;
    }
    _layout->addWidget(_content);
}

QWidget *NewHomePage::_buildRowsByApiOrder(const SplashDataModel &record, QWidget *parent) {
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    _carousel = new SuggestedCarousel(summaries(record.suggested), column);
    _carousel->setFixedHeight(_carouselHeight());
    // The carousel's thumbnails scroll vertically, unlike the other strips registered in
    // _positions.
    _positions.insert(HomeScrollStrip::Suggested, _carousel->thumbnailStrip()->verticalScrollBar());
    layout->addWidget(_carousel);
    // A plan refers back to its record entry through rowIndex, which must be a valid index into
    // homeRows.
    for (const HomeRowPlan &plan : HomeRowLayout::buildRowsByApiOrder(record.homeRows)) {
        if (QWidget *row = _buildRow(plan, record.homeRows.at(plan.rowIndex), column))
            layout->addWidget(row);
    }
    layout->addSpacing(60); // bottom gap
    layout->addStretch();
    return column;
}

// Continue-watching and genre rows are complete widgets of their own. The other kinds share a box
// with a header above a strip, and the differences lie in the cards, the height and the header's
// buttons.
QWidget *NewHomePage::_buildRow(const HomeRowPlan &plan, const HomeRow &row, QWidget *parent) {
    switch (plan.kind) {
    case HomeRowKind::ContinueWatching:
        return new ContinueWatchingRow(plan, parent);
    case HomeRowKind::Genre:
        return new GenreRow(plan.title, row.genres(), parent);
    default:
        break;
    }

    auto *box = new QWidget(parent);
    box->setObjectName(plan.kind == HomeRowKind::Movie    ? QStringLiteral("movieRow")
                       : plan.kind == HomeRowKind::Series ? QStringLiteral("seriesRow")
                                                          : QStringLiteral("weekRow"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QList<TitleSummary> items = summaries(row.newMovies());

    // This kind returns early: its header gets neither arrows nor a view-all button, and its strip
    // is not registered in _positions.
    if (plan.kind == HomeRowKind::MostDiscussed) {
        column->addWidget(new HomeRowHeader(plan.title, QStringLiteral("assets/images/eye.svg"), box));
        HomeParts::Strip strip = HomeParts::horizontalStrip(box, 210, 16);
        for (const TitleSummary &item : items)
            strip.layout->addWidget(new WeekCard(item, strip.area->widget()));
        strip.layout->addStretch();
        column->addWidget(strip.area);
        return box;
    }

    const QString icon = plan.kind == HomeRowKind::Movie ? QStringLiteral("assets/images/movie.svg") : QString();
    auto *header = new HomeRowHeader(plan.title, icon, box);
    QScrollArea *area = nullptr;
    // Movies use the ready-made tile strip; whatever kind is left gets series cards in a strip 270
    // high.
    if (plan.kind == HomeRowKind::Movie) {
        area = new HomeItemsWidget1(items, box);
    } else {
        HomeParts::Strip strip = HomeParts::horizontalStrip(box, 270, 16);
        for (const TitleSummary &item : items)
            strip.layout->addWidget(new SeriesCard(item, strip.area->widget()));
        strip.layout->addStretch();
        area = strip.area;
    }
    // Only the first row with a given strip is registered. A second row of that kind still
    // scrolls, because its arrows are tied to its own bar below.
    if (plan.strip && !_positions.contains(*plan.strip))
        _positions.insert(*plan.strip, area->horizontalScrollBar());
    header->addArrows(area->horizontalScrollBar());
    if (plan.showViewAll) {
        header->addViewAll(plan.viewAllLabel);
        // The click comes long after the loop over the plans has ended, so the lambda holds its
        // own copy and not the reference.
        const HomeRowPlan copy = plan;
        connect(header, &HomeRowHeader::viewAllClicked, this, [copy] {
            if (copy.viewAll == ViewAllAction::Search)
                HomeLinks::openSearch(copy.search);
        });
    }
    // The header was created before the area but needed its scroll bar for the arrows, so both are
    // added only now, header on top.
    column->addWidget(header);
    column->addWidget(area);
    return box;
}

#include "moc_new_home_page.cpp"
