/*
 * Shows the results of one parameter map as a grid of tiles under a title, a found count and a row
 * of filter buttons. The page follows the list that complexSearchNotifierProvider keeps for _key:
 * a change signal runs _sync, which picks the loading, empty or grid page and appends tiles, and
 * _checkEnd asks for the next page near the bottom. A filter goes through _restart, which leaves
 * and invalidates the old list before it follows the new one. _tiles runs parallel to the list's
 * items, so it must be cleared whenever the list is replaced.
 */
#include "ui/pages/search/search_result_page.h"

#include "core/repositories/search/search_cells.h"
#include "ui/controls/list_tail_cell.h"
#include "ui/controls/movie_item_widget.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/search/option_sheet.h"
#include "ui/pages/search/search_tile_data.h"
#include "ui/style/style_constants.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both the grid's spacing and the column sum in _placeTiles use this, so the two stay in
// agreement.
constexpr int kGap = 8;
constexpr int tileWidth = 170; // the results tile's fixed width

const QString kGenre = QStringLiteral("genre");
const QString kDay = QStringLiteral("day");

QString switchPillStyle(bool pink) {
    return QStringLiteral(
               "QPushButton { color: white; background: %1; border: 1px solid %2; border-radius: 12px; "
               "padding: 6px 14px; }")
        .arg(pink ? StyleConstants::pink().name() : QStringLiteral("#161D27"),
             pink ? StyleConstants::pink().name() : QStringLiteral("#303032"));
}

} // namespace

// Saturday is 6 in Qt, so (6 + 1) % 7 + 1 gives "1"; Sunday, 7, gives "2" and Friday, 5, gives
// "7".
QString SearchResultPage::dayKey(const QDate &date) {
    // Qt counts Monday as 1; the service's week starts on Saturday.
    return QString::number((date.dayOfWeek() + 1) % 7 + 1);
}

// The list's order carries the keys: position 0 is Saturday with key "1", matching dayKey. Moving
// a name changes the day it stands for.
QList<FilterOption> SearchResultPage::dayOptions() {
    static const QStringList names = {QStringLiteral("شنبه"),     QStringLiteral("یک شنبه"),
                                      QStringLiteral("دوشنبه"),   QStringLiteral("سه شنبه"),
                                      QStringLiteral("چهارشنبه"), QStringLiteral("پنج شنبه"),
                                      QStringLiteral("جمعه")};
    QList<FilterOption> out;
    for (int i = 0; i < names.size(); ++i)
        out.append(FilterOption{names.at(i), QString::number(i + 1)});
    return out;
}

QString SearchResultPage::dayName(const QString &key) {
    for (const FilterOption &o : dayOptions()) {
        if (o.key == key)
            return o.text;
    }
    return {};
}

SearchResultPage::SearchResultPage(QueryParams params, QString title, SearchResultFilters filters,
                                   QWidget *parent)
    : QWidget(parent), _title(std::move(title)), _filters(filters) {
    setObjectName(QStringLiteral("SearchResultPage"));
    // Must happen before _buildFilterRow, which reads _filters to decide which buttons exist.
    if (params.contains(kGenre))
        _filters.genreFilter = false; // the screen is about one genre already
    // A list of currently running series opens on today's day. The day has to go in before the map
    // is moved into _key, since _syncButtons and _follow read it from there.
    if (params.value(QStringLiteral("series_status")) == QLatin1String("current"))
        params.insert(kDay, dayKey(QDate::currentDate()));
    _key = makeParamsKey(std::move(params));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout();
    auto *titleColumn = new QVBoxLayout();
    titleColumn->setSpacing(6);
    auto *titleLabel = plainLabel(_title, StyleConstants::textSemiHeader(), this);
    titleLabel->setObjectName(QStringLiteral("screenTitle"));
    titleColumn->addWidget(titleLabel);
    auto *rule = new QWidget(this);
    rule->setObjectName(QStringLiteral("titleRule"));
    rule->setFixedSize(36, 3);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 1px;").arg(StyleConstants::pink().name()));
    titleColumn->addWidget(rule);
    header->addLayout(titleColumn);
    header->addStretch(1);
    auto *foundColumn = new QVBoxLayout();
    foundColumn->setSpacing(2);
    foundColumn->addWidget(
        plainLabel(QStringLiteral("نتایج یافت شده"), StyleConstants::textCaptionSemiWhite(), this), 0,
        Qt::AlignLeft);
    _found = plainLabel(QString(), StyleConstants::textTitle(), this);
    _found->setObjectName(QStringLiteral("foundCount"));
    foundColumn->addWidget(_found, 0, Qt::AlignLeft);
    header->addLayout(foundColumn);
    column->addLayout(header);

    auto *filterRow = new QHBoxLayout();
    filterRow->setSpacing(8);
    _buildFilterRow(filterRow);
    filterRow->addStretch(1);
    column->addLayout(filterRow);

    _stack = new QStackedWidget(this);
    column->addWidget(_stack, 1);
    _loading = LoadingMixin::entryLoading(_stack);
    _stack->addWidget(_loading);
    _empty = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _stack);
    _stack->addWidget(_empty);
    const SlimGridArea area = makeSlimGridArea(_stack, kGap);
    _scroll = area.scroll;
    _scroll->setObjectName(QStringLiteral("resultsScroll"));
    _gridHost = area.content;
    _grid = area.grid;
    _stack->addWidget(_scroll);
    _tail = new ListTailCell(_gridHost);
    // The tail outlives any single list, so the handler looks up _list at the time of the click
    // instead of capturing it.
    connect(_tail, &ListTailCell::retryRequested, this, [this] {
        if (_list)
            _list->retry(true);
    });
    QScrollBar *bar = _scroll->verticalScrollBar();
    // Scrolling is not the one way to reach the end: new tiles or a resize change the range
    // without moving the value, so both signals run the check.
    connect(bar, &QScrollBar::valueChanged, this, &SearchResultPage::_checkEnd);
    connect(bar, &QScrollBar::rangeChanged, this, &SearchResultPage::_checkEnd);
    // The chosen sort lives in a shared provider. A change made elsewhere recolours the buttons
    // here but does not restart the search; chooseSort does that.
    connect(selectedCastDetailsSortProvider().notifier(), &StateNotifier::changed, this,
            &SearchResultPage::_syncButtons);

    // Comes last because _follow runs _sync at once, and that needs the stack, grid, tail and
    // found label to exist.
    _follow();
}

SearchResultPage::~SearchResultPage() {
    _unfollow();
}

void SearchResultPage::_buildFilterRow(QHBoxLayout *row) {
    // The name serves as object name and as key in _buttons. For the sheet buttons it is also the
    // key handed to openSheet, so the strings must stay equal.
    auto add = [&](const QString &name, const QString &text, std::function<void()> action) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(StyleConstants::textSubTitle().font);
        connect(b, &QPushButton::clicked, this, std::move(action));
        row->addWidget(b);
        _buttons.insert(name, b);
    };
    if (_filters.sortButtons) {
        add(QStringLiteral("sortAll"), QStringLiteral(" همه "), [this] { chooseSort(0); });
        add(QStringLiteral("sortMovie"), QStringLiteral(" فیلم "), [this] { chooseSort(1); });
        add(QStringLiteral("sortSeries"), QStringLiteral("سریال"), [this] { chooseSort(2); });
    }
    if (_filters.typeFilter)
        add(QStringLiteral("type2"), QStringLiteral("انتخاب نوع"),
            [this] { openSheet(QStringLiteral("type2")); });
    if (_filters.displayOrder)
        add(QStringLiteral("sort"), QStringLiteral("ترتیب نمایش"),
            [this] { openSheet(QStringLiteral("sort")); });
    if (_filters.genreFilter)
        add(kGenre, QStringLiteral("انتخاب ژانر"), [this] { openSheet(kGenre); });
    if (_filters.imdbFilter)
        add(QStringLiteral("imdb"), QStringLiteral("امتیاز IMDB"),
            [this] { openSheet(QStringLiteral("imdb")); });
    // Created without text; _syncButtons fills it in from the day in _key.
    if (_filters.dayFilter)
        add(kDay, QString(), [this] { openSheet(kDay); });
    _syncButtons();
}

QList<QPushButton *> SearchResultPage::filterButtons() const {
    // In the order they stand in the row.
    QList<QPushButton *> out;
    // _buttons is a QMap and would iterate alphabetically, so the row's order is spelled out here.
    // Buttons that were not built come back null and are skipped.
    for (const char *name : {"sortAll", "sortMovie", "sortSeries", "type2", "sort", "genre", "imdb", "day"}) {
        if (QPushButton *b = _buttons.value(QString::fromLatin1(name)))
            out.append(b);
    }
    return out;
}

void SearchResultPage::_syncButtons() {
    const int sort = selectedCastDetailsSortProvider().value();
    const char *sorts[] = {"sortAll", "sortMovie", "sortSeries"};
    // The position in sorts is the provider's value: 1 paints sortMovie pink and leaves the other
    // two dark.
    for (int i = 0; i < 3; ++i) {
        if (QPushButton *b = _buttons.value(QString::fromLatin1(sorts[i])))
            b->setStyleSheet(switchPillStyle(sort == i));
    }
    for (const char *name : {"type2", "sort", "genre", "imdb", "day"}) {
        if (QPushButton *b = _buttons.value(QString::fromLatin1(name)))
            b->setStyleSheet(switchPillStyle(false));
    }
    // The day button spells out its choice, so it needs new text after each restart. With no known
    // day in the map, dayName is empty and just the caption remains.
    if (QPushButton *day = _buttons.value(kDay))
        day->setText(QStringLiteral("روز پخش") + QStringLiteral(": ") + dayName(_key->value(kDay)));
}

void SearchResultPage::chooseSort(int sort) {
    // Set before the restart, so that the buttons are already coloured by the new choice when
    // _restart syncs them.
    selectedCastDetailsSortProvider().set(sort);
    _restart(SearchQueries::withTypeChoice(*_key, sort));
}

void SearchResultPage::setParam(const QString &key, const QString &value) {
    // Works on a copy, because _restart still needs the old map behind _key to invalidate its
    // list.
    QueryParams params = *_key;
    params.insert(key, value);
    _restart(std::move(params));
}

// The order matters: stop listening, invalidate the old list, switch the key, clear the tiles,
// then follow. Invalidating while still connected could call _sync on a list that is being
// dropped, and leftover tiles would make _sync skip that many of the new results.
void SearchResultPage::_restart(QueryParams params) {
    const ParamsKey old = _key;
    _unfollow();
    complexSearchNotifierProvider().invalidate(old);
    _key = makeParamsKey(std::move(params));
    for (MovieItemWidget *tile : _tiles) {
        _grid->removeWidget(tile);
        // Deletion waits for the event loop, so the tile is hidden now to keep it from showing
        // beside the new results.
        tile->hide();
        tile->deleteLater(); // a tile may be the one handling the click
    }
    _tiles.clear();
    _tail->setTail(ListTail::None);
    _tail->placeIn(_grid, 0, _columns);
    _syncButtons();
    _follow();
}

void SearchResultPage::openSheet(const QString &key) {
    // The sheet is opened on the window, not on this page, so a choice may arrive after the page
    // is gone; the guarded pointer turns that into a no-op.
    QPointer<SearchResultPage> self = this;
    auto choose = [self](const QString &k, const QString &v) {
        if (self)
            self->setParam(k, v);
    };
    if (key == kDay)
        OptionSheet::openWith(window(), key, dayOptions(), *_key, choose);
    else
        OptionSheet::open(window(), key, *_key, choose);
}

void SearchResultPage::_follow() {
    _list = &complexSearchNotifierProvider().obtain(_key);
    _watch = _list->watch();
    StateNotifier *notifier = _list->notifier();
    _followed = notifier;
    connect(notifier, &StateNotifier::changed, this, &SearchResultPage::_sync);
    // The signal reports later changes only, while the list obtained may already hold results, so
    // the current state is drawn right away.
    _sync();
}

void SearchResultPage::_unfollow() {
    // Disconnecting comes before the watch is released, so nothing that the release sets off can
    // reach this page. The pointer is guarded because the notifier may have gone first.
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
    _followed = nullptr;
    _list = nullptr;
    _watch.release();
}

QString SearchResultPage::foundText() const {
    // Without a list or a reported total the text shows 0.
    const qint64 found = _list ? _list->record().totals.found.value_or(0) : 0;
    return QString::number(found) + QLatin1Char(' ') + QStringLiteral("عدد");
}

void SearchResultPage::_sync() {
    if (!_list)
        return;
    _found->setText(foundText());
    switch (_list->state()) {
    case LoadState::Loading:
        _content = Content::Loading;
        _stack->setCurrentWidget(_loading);
        return;
    case LoadState::Failed:
        // A failure with nothing loaded shows the same page as a search without results.
        if (_list->items().empty()) {
            _content = Content::Empty;
            _stack->setCurrentWidget(_empty);
            return;
        }
        break; // a failed later page keeps the tiles and ends in the retry cell
    case LoadState::Ready:
        break;
    }
    const std::vector<Result> &items = _list->items();
    // A list only grows at its end: build tiles for the new results only.
    bool added = false;
    // Starts at the number of tiles already built: with 20 tiles and 40 items, items 20 to 39 get
    // tiles. Existing tiles are not updated.
    for (std::size_t i = std::size_t(_tiles.size()); i < items.size(); ++i) {
        _tiles.append(new MovieItemWidget(searchTileData(items[i]), nullptr, true,
                                          MovieItemWidget::Variant::SearchResult, _gridHost));
        added = true;
    }
    if (added)
        _placeTiles(true);
    _tail->setTail(_list->tail());
    _tail->placeIn(_grid, int(_tiles.size()), _columns);
    _content = items.empty() ? Content::Empty : Content::Tiles;
    _stack->setCurrentWidget(items.empty() ? _empty : static_cast<QWidget *>(_scroll));
    // Deferred to the event loop so that the layout can settle before the scroll range is read.
    QTimer::singleShot(0, this, &SearchResultPage::_checkEnd);
}

void SearchResultPage::_placeTiles(bool force) {
    const QWidget *top = window();
    const int wanted = std::max(1, StyleConstants::calculateItemsCount(top ? top->width() : width(), true));
    // The tiles have a fixed width: never more columns than the screen can hold.
    const int room = (_scroll->viewport()->width() > 100 ? _scroll->viewport()->width() : width() - 52) - 4;
    // Each tile but the last brings a gap, hence the extra kGap. For a room of 900, (900 + 8) /
    // (170 + 8) gives 5 columns, which take 5 * 170 + 4 * 8 = 882.
    const int fitting = std::max(1, (room + kGap) / (tileWidth + kGap));
    const int columns = std::min(wanted, fitting);
    // Most resizes leave the column count alone and end here.
    if (!force && columns == _columns)
        return;
    const int from = (force && columns == _columns) ? int(_grid->count()) : 0;
    // A new column count moves the tiles to other cells, so the layout is emptied first; deleting
    // the items leaves the widgets alive. The stretch loop runs to the larger of the two counts,
    // so going from 5 columns to 3 also clears the old stretch on column 5.
    if (from == 0) {
        while (QLayoutItem *item = _grid->takeAt(0))
            delete item;
        // Cells pack at the start edge; what is left over stays at the end.
        for (int c = 0; c <= std::max(_columns, columns); ++c)
            _grid->setColumnStretch(c, c == columns ? 1 : 0);
    }
    for (int i = from; i < int(_tiles.size()); ++i) {
        _grid->addWidget(_tiles.at(i), i / columns, i % columns, Qt::AlignTop);
        _tiles.at(i)->show();
    }
    _columns = columns;
    _tail->placeIn(_grid, int(_tiles.size()), columns);
}

void SearchResultPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _placeTiles(false);
}

void SearchResultPage::_checkEnd() {
    // The busy test keeps a burst of scroll signals from asking for the same page repeatedly.
    if (!_list || _content != Content::Tiles || _list->busy() || !_list->hasMore() || !_scroll->isVisible())
        return;
    const QScrollBar *bar = _scroll->verticalScrollBar();
    // With a maximum of 2000, a value of 1900 loads the next page and 1899 does not. A grid too
    // short to scroll has maximum 0 and passes, so pages are added until the view is filled.
    if (bar->maximum() - bar->value() <= endDistance)
        ComplexSearchNotifier::nextPage(*_list, true);
}

#include "moc_search_result_page.cpp"
