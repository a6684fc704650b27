/*
 * Shows one person beside a paged grid of their titles, each fed by its own provider. The person
 * is looked up by id and drawn by _showPerson; the titles come from a search list found under _key
 * and drawn by _syncTitles. Choosing a type or a sort builds new parameters and goes through
 * _restart, which leaves the old list before following the new one. Scrolling near the bottom asks
 * the followed list for its next page, and its change signal brings the added items back into the
 * grid.
 */
#include "ui/pages/casts/cast_details_page.h"

#include "core/repositories/search/search_cells.h"
#include "ui/controls/items_list_widget.h"
#include "ui/controls/movie_item_widget.h"
#include "ui/controls/network_image.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/casts/cast_page_parts.h"
#include "ui/pages/search/option_sheet.h"
#include "ui/pages/search/search_tile_data.h"
#include "ui/shell/external_links.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kSort = QStringLiteral("sort");
} // namespace

// With a count of 12 the text is "12 اثر"; without one, only the space and the word remain, which
// is what the page shows until the person arrives.
QString CastDetailsPage::countText(const std::optional<qint64> &count) {
    return (count ? QString::number(*count) : QString()) + QLatin1Char(' ') + QStringLiteral("اثر");
}

CastDetailsPage::CastDetailsPage(QString id, QWidget *parent) : QWidget(parent), _id(std::move(id)) {
    setObjectName(QStringLiteral("CastDetailsPage"));
    _key = makeParamsKey({{QStringLiteral("people_id"), _id}, {QStringLiteral("page"), QStringLiteral("1")}});

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _stack = new QStackedWidget(this);
    outer->addWidget(_stack);
    _loading = LoadingMixin::entryLoading(_stack);
    _stack->addWidget(_loading);
    _empty = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _stack);
    _stack->addWidget(_empty);

    _scroll = makeSlimScrollArea(_stack);
    _scroll->setObjectName(QStringLiteral("personScroll"));
    auto *body = new QWidget(_scroll);
    auto *columns = new QHBoxLayout(body);
    columns->setContentsMargins(32, 32, 32, 16);
    columns->setSpacing(32);

    // The person: picture, name and the IMDb link.
    auto *person = new QWidget(body);
    auto *personColumn = new QVBoxLayout(person);
    personColumn->setContentsMargins(0, 0, 0, 0);
    personColumn->setSpacing(12);
    _image = new NetworkImage(person);
    _image->setFixedHeight(220);
    _image->setCornerRadius(12);
    personColumn->addWidget(_image);
    _name = CastPageParts::plainLabel(QString(), person);
    _name->setObjectName(QStringLiteral("personName"));
    StyleConstants::textTitle().applyTo(_name);
    _name->setAlignment(Qt::AlignCenter);
    personColumn->addWidget(_name);
    _imdb = new QPushButton(QStringLiteral("مشاهده در IMDB"), person);
    _imdb->setObjectName(QStringLiteral("imdbButton"));
    _imdb->setCursor(Qt::PointingHandCursor);
    _imdb->setFont(StyleConstants::textSubTitleBold().font);
    _imdb->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 12px; "
                       "padding: 8px 12px; }")
            .arg(StyleConstants::pink().name()));
    personColumn->addWidget(_imdb);
    personColumn->addStretch(1);

    // The titles: count, type buttons, sort choice and the grid.
    auto *works = new QWidget(body);
    auto *worksColumn = new QVBoxLayout(works);
    worksColumn->setContentsMargins(0, 0, 0, 0);
    worksColumn->setSpacing(16);
    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    auto *countTitle = CastPageParts::plainLabel(QStringLiteral("تعداد آثار"), works);
    StyleConstants::textSubTitleBold().applyTo(countTitle);
    row->addWidget(countTitle);
    _count = CastPageParts::plainLabel(countText(std::nullopt), works);
    _count->setObjectName(QStringLiteral("workCount"));
    StyleConstants::textSubTitleBold().applyTo(_count);
    _count->setStyleSheet(QStringLiteral("color: %1;").arg(StyleConstants::pink().name()));
    row->addWidget(_count);
    row->addSpacing(24);
    CastPageParts::addShowLabel(row, works);
    // A button's position here is the type number given to chooseType and compared in _syncTypes,
    // so reordering the names changes what each button selects.
    const QStringList names = {QStringLiteral(" همه "), QStringLiteral(" فیلم "), QStringLiteral("سریال")};
    for (int t = 0; t < names.size(); ++t) {
        QPushButton *b = CastPageParts::choiceButton(names.at(t), works);
        b->setObjectName(QStringLiteral("type%1").arg(t));
        connect(b, &QPushButton::clicked, this, [this, t] { chooseType(t); });
        row->addWidget(b);
        _types.append(b);
    }
    row->addStretch(1);
    _sort = CastPageParts::choiceButton(QStringLiteral("ترتیب بر اساس"), works);
    _sort->setObjectName(QStringLiteral("sortButton"));
    connect(_sort, &QPushButton::clicked, this, &CastDetailsPage::openSortSheet);
    row->addWidget(_sort);
    worksColumn->addLayout(row);

    _titleStack = new QStackedWidget(works);
    _titlesLoading = LoadingMixin::entryLoading(_titleStack);
    _titleStack->addWidget(_titlesLoading);
    _titlesEmpty = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _titleStack);
    _titleStack->addWidget(_titlesEmpty);
    _grid = new ItemsListWidget(0, {}, _titleStack);
    _titleStack->addWidget(_grid);
    connect(_grid, &ItemsListWidget::retryRequested, this, [this] {
        if (_list)
            _list->retry(false);
    });
    worksColumn->addWidget(_titleStack);
    worksColumn->addStretch(1);

    // Left the person (one part of six), right the titles (five parts).
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // A horizontal layout fills from the right in right-to-left mode, so the two widgets are added
    // in reverse there, each with its own stretch, to keep the person on the left.
    columns->addWidget(rtl ? works : person, rtl ? 5 : 1, Qt::AlignTop);
    columns->addWidget(rtl ? person : works, rtl ? 1 : 5, Qt::AlignTop);
    _scroll->setWidget(body);
    _stack->addWidget(_scroll);

    QScrollBar *bar = _scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &CastDetailsPage::_checkEnd);
    // The range is watched as well as the value: added tiles or a taller window move the end
    // without any scrolling, and content too short to scroll never changes the value.
    connect(bar, &QScrollBar::rangeChanged, this, &CastDetailsPage::_checkEnd);
    connect(selectedCastDetailsSortProvider().notifier(), &StateNotifier::changed, this,
            &CastDetailsPage::_syncTypes);
    connect(_imdb, &QPushButton::clicked, this, [this] {
        const auto *value = _person ? &_person->value() : nullptr;
        // The click may come before the person is loaded, or the person may have no address; both
        // cases pass on an empty string.
        ExternalLinks::openWebAddress(value && *value ? (*value)->imdbUrl.value_or(QString()) : QString());
    });

    _person = &castDetailsProvider().get(_id);
    // Connected before watch(), so a change signalled from then on reaches _showPerson. The direct
    // call further down draws whatever state already holds.
    connect(_person->notifier(), &StateNotifier::changed, this, &CastDetailsPage::_showPerson);
    _personWatch = _person->watch();
    _syncTypes();
    _showPerson();
    _follow();
}

// The signals are cut before the watches are released, so a change signalled during the release
// cannot reach a page that is being destroyed.
CastDetailsPage::~CastDetailsPage() {
    if (_person && _personWatch.active())
        disconnect(_person->notifier(), nullptr, this, nullptr);
    _unfollow();
}

void CastDetailsPage::_showPerson() {
    // A missing query counts as failed. Loading and Failed return early, so the code after the
    // switch runs for Ready alone and may read the value.
    switch (_person ? _person->state() : LoadState::Failed) {
    case LoadState::Loading:
        _content = Content::Loading;
        _stack->setCurrentWidget(_loading);
        return;
    case LoadState::Failed:
        _content = Content::Empty;
        _stack->setCurrentWidget(_empty);
        return;
    case LoadState::Ready:
        break;
    }
    const CastDetailsDataModel &d = *_person->value();
    _image->setSource(d.image.value_or(QString()));
    _name->setText(d.name.value_or(QString()));
    _count->setText(countText(d.count));
    _content = Content::Person;
    _stack->setCurrentWidget(_scroll);
}

void CastDetailsPage::_syncTypes() {
    const int type = selectedCastDetailsSortProvider().value();
    for (int t = 0; t < _types.size(); ++t)
        CastPageParts::setChosen(_types.at(t), t == type);
}

void CastDetailsPage::chooseType(int type) {
    selectedCastDetailsSortProvider().set(type);
    _restart(SearchQueries::withTypeChoice(*_key, type));
}

// Changes a copy, because _restart still needs the present key to drop the old list.
void CastDetailsPage::chooseSort(const QString &key) {
    QueryParams params = *_key;
    params.insert(kSort, key);
    _restart(std::move(params));
}

void CastDetailsPage::openSortSheet() {
    // The sheet may answer after this page is gone; the guarded pointer turns that late answer
    // into nothing.
    QPointer<CastDetailsPage> self = this;
    OptionSheet::open(window(), kSort, *_key, [self](const QString &, const QString &value) {
        if (self)
            self->chooseSort(value);
    });
}

// The order matters: the old key is kept aside, the page lets go of its list, and only then is
// that list invalidated, so _list never points at a dropped entry. Following comes last, once the
// new key and an empty grid are in place.
void CastDetailsPage::_restart(QueryParams params) {
    const ParamsKey old = _key;
    _unfollow();
    complexSearchNotifierProvider().invalidate(old);
    _key = makeParamsKey(std::move(params));
    _grid->setItems(0, {});
    // Zero makes _syncTitles install a new builder. If 20 old tiles gave way to 20 new items with
    // _shown still 20, neither of its branches would run and the grid would not be refilled.
    _shown = 0;
    _follow();
}

// Obtains the list for the current key, holds a watch on it and listens for changes. The closing
// _syncTitles call is needed because the list may already have items, in which case no signal need
// follow.
void CastDetailsPage::_follow() {
    _list = &complexSearchNotifierProvider().obtain(_key);
    _watch = _list->watch();
    _followed = _list->notifier();
    connect(_followed, &StateNotifier::changed, this, &CastDetailsPage::_syncTitles);
    _syncTitles();
}

void CastDetailsPage::_unfollow() {
    // The pointer clears itself when the notifier is destroyed, so there may be nothing left to
    // disconnect.
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
    _followed = nullptr;
    _list = nullptr;
    _watch.release();
}

void CastDetailsPage::_syncTitles() {
    if (!_list)
        return;
    const std::vector<Result> &items = _list->items();
    // Set before the checks on the items, so the tail follows the list even when the number of
    // items has not changed.
    _grid->setTail(_list->tail());
    if (items.empty()) {
        const bool loading = _list->state() == LoadState::Loading;
        // An empty list that has failed is shown the same way as one that finished with no
        // results.
        _titles = loading ? Titles::Loading : Titles::Empty;
        _titleStack->setCurrentWidget(loading ? _titlesLoading : _titlesEmpty);
        return;
    }
    // The builder is installed once per list. Later pages only raise the count: going from 20 to
    // 40 items calls setCount(40) and leaves the builder in place.
    if (_shown == 0) {
        // The grid reads the list through the page, which outlives it.
        _grid->setItems(int(items.size()), [this](int index) -> QWidget * {
            // The builder looks at the list when a tile is asked for, which may be after the list
            // was dropped or became shorter. A blank widget then stands in for the tile.
            if (!_list || index >= int(_list->items().size()))
                return new QWidget;
            return buildMovieItem(searchTileData(_list->items()[std::size_t(index)]));
        });
    } else if (int(items.size()) != _shown) {
        _grid->setCount(int(items.size()));
    }
    _shown = int(items.size());
    _titles = Titles::Tiles;
    _titleStack->setCurrentWidget(_grid);
    // Queued so the distance is measured after control returns to the event loop. It also fetches
    // a further page when the first one is too short to scroll.
    QTimer::singleShot(0, this, &CastDetailsPage::_checkEnd);
}

void CastDetailsPage::_checkEnd() {
    // The busy test stops a burst of scroll signals from asking for the same page repeatedly, and
    // a hidden area is skipped because its scroll range says nothing about what the user has
    // reached.
    if (!_list || _titles != Titles::Tiles || _list->busy() || !_list->hasMore() || !_scroll->isVisible())
        return;
    const QScrollBar *bar = _scroll->verticalScrollBar();
    // With a maximum of 2000, a value of 1500 leaves exactly 500 and does nothing, while 1501
    // leaves 499 and loads. An area that cannot scroll leaves 0 and loads too.
    if (bar->maximum() - bar->value() < endDistance)
        ComplexSearchNotifier::nextPage(*_list, false);
}

#include "moc_cast_details_page.cpp"
