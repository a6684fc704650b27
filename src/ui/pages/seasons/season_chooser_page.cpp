/*
 * Lets the user pick a season and then an episode of one title, which opens in the player. The
 * title's query drives everything: each change runs _refresh, which shows loading, an error, or
 * copies the record and hands it to _showRecord. That syncs the season rows, settles the selection
 * and fills the episode tiles, or shows the access panel when no season can be selected.
 * selectSeason redoes just the episode part from the copied record. _selected is the wanted season
 * and _shownSeason the one the tiles were built for; their difference starts the fade-in.
 */
#include "ui/pages/seasons/season_chooser_page.h"

#include "core/repositories/single/single_data_provider.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/seasons/access_limit_panel.h"
#include "ui/pages/seasons/episode_tile.h"
#include "ui/pages/seasons/season_chooser_rules.h"
#include "ui/pages/seasons/season_row.h"
#include "ui/style/style_constants.h"

#include "ui/controls/tile_grid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kSeasonsWidth = 300;
constexpr int kFadeMs = 1500;
constexpr int kGap = 12;

QLabel *textLabel(const QString &text, const TextStyle &style, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    style.applyTo(label);
    return label;
}

} // namespace

SeasonChooserPage::SeasonChooserPage(QString titleId, bool playLast, QWidget *parent)
    : QWidget(parent), _titleId(std::move(titleId)), _playLast(playLast), _fade(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("SeasonChooserPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 16);
    column->setSpacing(16);

    _appBar = textLabel(QStringLiteral("Loading..."), StyleConstants::textSemiHeader(), this);
    _appBar->setObjectName(QStringLiteral("appBarTitle"));
    // A Latin name would otherwise lean to its own left edge; the title sits at the screen's start.
    _appBar->setAlignment(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft) | Qt::AlignVCenter);
    column->addWidget(_appBar);

    _stack = new QStackedWidget(this);
    column->addWidget(_stack, 1);
    _loading = LoadingMixin::entryLoading(_stack);
    _stack->addWidget(_loading);

    _error = textLabel(QString(), StyleConstants::textSubTitle(), _stack);
    _error->setObjectName(QStringLiteral("errorText"));
    _error->setAlignment(Qt::AlignCenter);
    _error->setWordWrap(true);
    _stack->addWidget(_error);

    _access = new AccessLimitPanel(_stack);
    _stack->addWidget(_access);

    // Two columns: the seasons at the start (right), the episodes beside them.
    _seasons = new QWidget(_stack);
    auto *columns = new QHBoxLayout(_seasons);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(24);

    auto *seasonSide = new QWidget(_seasons);
    seasonSide->setFixedWidth(kSeasonsWidth);
    auto *seasonColumn = new QVBoxLayout(seasonSide);
    seasonColumn->setContentsMargins(0, 0, 0, 0);
    seasonColumn->setSpacing(kGap);
    seasonColumn->addWidget(
        textLabel(QStringLiteral("لیست فصل ها"), StyleConstants::textTitle(), seasonSide));
    QScrollArea *rowsScroll = makeSlimScrollArea(seasonSide);
    auto *rows = new QWidget(rowsScroll);
    _rowsColumn = new QVBoxLayout(rows);
    _rowsColumn->setContentsMargins(0, 0, 0, 0);
    _rowsColumn->setSpacing(8);
    // Stays the last item, which keeps the rows at the top; _syncSeasonRows inserts in front of
    // it.
    _rowsColumn->addStretch(1);
    rowsScroll->setWidget(rows);
    seasonColumn->addWidget(rowsScroll, 1);
    columns->addWidget(seasonSide);

    auto *episodeSide = new QWidget(_seasons);
    auto *episodeColumn = new QVBoxLayout(episodeSide);
    episodeColumn->setContentsMargins(0, 0, 0, 0);
    episodeColumn->setSpacing(kGap);
    _episodesHeading = textLabel(QString(), StyleConstants::textTitle(), episodeSide);
    _episodesHeading->setObjectName(QStringLiteral("episodesHeading"));
    episodeColumn->addWidget(_episodesHeading);
    QScrollArea *gridScroll = makeSlimScrollArea(episodeSide);
    _grid = new QWidget(gridScroll);
    auto *gridColumn = new QVBoxLayout(_grid);
    gridColumn->setContentsMargins(0, 0, 4, 0);
    _gridLayout = new QGridLayout();
    _gridLayout->setSpacing(kGap);
    gridColumn->addLayout(_gridLayout);
    gridColumn->addStretch(1);
    gridScroll->setWidget(_grid);
    episodeColumn->addWidget(gridScroll, 1);
    columns->addWidget(episodeSide, 1);
    _stack->addWidget(_seasons);

    _fade->setStartValue(0.0);
    _fade->setEndValue(1.0);
    _fade->setDuration(kFadeMs);
    // One animation serves the whole grid; _applyFade turns its progress into a value for each
    // tile.
    connect(_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { _applyFade(value.toDouble()); });

    _query = &singleDataProvider(_titleId);
    _watch = _query->watch();
    _queryNotifier = _query->notifier();
    connect(_queryNotifier, &StateNotifier::changed, this, &SeasonChooserPage::_refresh);
    // The query may already be loaded, in which case no change signal would come to fill the page.
    _refresh();
}

SeasonChooserPage::~SeasonChooserPage() {
    _fade->stop();
    // Leaving the title query may drop it or tell its watchers: nothing of ours may hear that.
    if (_queryNotifier)
        disconnect(_queryNotifier, nullptr, this, nullptr);
    _watch.release();
}

QString SeasonChooserPage::appBarTitle() const {
    return _appBar->text();
}

QString SeasonChooserPage::errorText() const {
    return _error->text();
}

QString SeasonChooserPage::episodesHeading() const {
    return _episodesHeading->text();
}

bool SeasonChooserPage::isFadingIn() const {
    return _fade->state() == QAbstractAnimation::Running;
}

void SeasonChooserPage::_refresh() {
    // The notifier stands for the query's lifetime: once it is null, the raw _query pointer must
    // not be used.
    Query<SingleDataModel> *query = _queryNotifier ? _query : nullptr;
    if (!query)
        return;
    switch (query->state()) {
    case LoadState::Loading:
        // A record being read again stays on screen (with its chosen season) until the new one arrives.
        if (!_record)
            _show(Content::Loading);
        return;
    case LoadState::Failed:
        // Dropping the record makes selectSeason and _openEpisode ignore input, and lets the next
        // load show the loading page again. _selected is left as it was, so a later success can
        // return to the same season.
        _record.reset();
        _show(Content::Error);
        _error->setText(QStringLiteral("Error loading data: ") + query->errorMessage());
        return;
    case LoadState::Ready:
        // The page keeps its own copy, so rows and tiles go on working from it while the query
        // reads again.
        _record = *query->value();
        _showRecord();
        return;
    }
}

void SeasonChooserPage::_show(Content content) {
    _content = content;
    switch (content) {
    case Content::Loading:
        _appBar->setText(QStringLiteral("Loading..."));
        _stack->setCurrentWidget(_loading);
        break;
    case Content::Error:
        _appBar->setText(QStringLiteral("Error"));
        _stack->setCurrentWidget(_error);
        break;
    // The last two cases leave the app bar alone, because _showRecord has already put the title
    // there.
    case Content::AccessLimit:
        _stack->setCurrentWidget(_access);
        break;
    case Content::Seasons:
        _stack->setCurrentWidget(_seasons);
        break;
    }
}

void SeasonChooserPage::_showRecord() {
    const SingleDataModel &record = *_record;
    _appBar->setText(record.titleEn.value_or(QString()));
    const QList<int> offered = SeasonChooserRules::offeredSeasons(record);
    _syncSeasonRows(offered);
    // The old choice is checked against the seasons now offered, as a new record may no longer
    // have it. No value means there is nothing to select. The tiles are filled before the page is
    // switched, so old episodes do not flash up.
    if (const std::optional<int> kept = SeasonChooserRules::keptSelection(_selected, offered)) {
        _selected = *kept;
        _showEpisodes();
        _show(Content::Seasons);
    } else {
        _show(Content::AccessLimit);
    }
    _playLastOnce();
}

void SeasonChooserPage::_syncSeasonRows(const QList<int> &offered) {
    QList<int> shown;
    for (SeasonRow *row : std::as_const(_rows))
        shown.append(row->seasonIndex());
    // Rows are rebuilt only when the offered seasons differ, so an ordinary refetch keeps the
    // widgets. Deleting them directly works because selectSeason does not come through here: a
    // click does not delete the row it came from.
    if (shown != offered) {
        qDeleteAll(_rows);
        _rows.clear();
        for (int season : offered) {
            auto *row = new SeasonRow(season, _rowsColumn->parentWidget());
            connect(row, &QAbstractButton::clicked, this, [this, season] { selectSeason(season); });
            // The stretch is the last item, so count() - 1 is the place just before it: the first
            // row goes to 0, the second to 1.
            _rowsColumn->insertWidget(_rowsColumn->count() - 1, row);
            _rows.append(row);
        }
    }
    // Texts are renewed even for kept rows, since a refetch can change episode counts or the
    // number of regular seasons that the names depend on. Row indices are positions in
    // combinedSeasons, so they must come from the same record.
    const SeasonList seasons = _record->combinedSeasons();
    const qsizetype regular = _record->regularSeasonCount();
    for (SeasonRow *row : std::as_const(_rows)) {
        const int season = row->seasonIndex();
        row->setTexts(SingleDataModel::seasonName(season, regular),
                      SeasonChooserRules::episodeCountText(seasons.at(season).size()));
    }
}

void SeasonChooserPage::selectSeason(int seasonIndex) {
    // Rejects a season the current record does not offer, which keeps the at() call in
    // _showEpisodes within range. Selecting the season already shown is harmless: it refreshes the
    // tiles without a new fade.
    if (!_record || !SeasonChooserRules::offeredSeasons(*_record).contains(seasonIndex))
        return;
    _selected = seasonIndex;
    _showEpisodes();
}

void SeasonChooserPage::_showEpisodes() {
    const SingleDataModel &record = *_record;
    const Season season = record.combinedSeasons().at(_selected);
    for (SeasonRow *row : std::as_const(_rows))
        row->setSelected(row->seasonIndex() == _selected);
    _episodesHeading->setText(SeasonChooserRules::episodesHeading(_selected, record.regularSeasonCount()));

    // Must be read before _shownSeason is updated below, or the fade would not start.
    const bool changed = _selected != _shownSeason;
    // Another season, or a season whose episodes changed in number, gets new
    // tiles; a refetch of the same season only updates titles and watched marks.
    if (changed || _tiles.size() != season.size()) {
        qDeleteAll(_tiles);
        _tiles.clear();
        for (qsizetype i = 0; i < season.size(); ++i) {
            // The tile's index is its position in the season, and _openEpisode receives it back
            // unchanged.
            auto *tile = new EpisodeTile(int(i), _grid);
            connect(tile, &EpisodeTile::pressed, this, &SeasonChooserPage::_openEpisode);
            _tiles.append(tile);
        }
        _shownSeason = _selected;
        _placeTiles(true);
    }
    // Episodes have no picture of their own here; the title's poster goes on each tile.
    const QString poster = record.poster.value_or(QString());
    for (qsizetype i = 0; i < season.size(); ++i) {
        const EpisodeVersions &versions = season.at(i);
        _tiles.at(i)->setEpisode(poster, SingleDataModel::episodeTitle(versions).value_or(QString()),
                                 SeasonChooserRules::isWatched(versions));
    }
    // A season change starts the tiles' fade-in again.
    if (changed) {
        _fade->stop();
        // Applied by hand so that the new tiles, which start fully opaque, are already at the
        // fade's beginning before the first animation step.
        _applyFade(0.0);
        _fade->start();
    }
}

void SeasonChooserPage::_placeTiles(bool force) {
    // The returned column count is fed back on the next call, so an unforced call can compare
    // against it.
    _columns = placeTilesInGrid(_gridLayout, _tiles, this, _columns, force);
}

void SeasonChooserPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _placeTiles(false);
}

void SeasonChooserPage::_applyFade(double t) {
    const int count = int(_tiles.size());
    // Runs on each animation step over whatever tiles exist at that moment, so tiles rebuilt
    // during a fade join in at the next step.
    for (int i = 0; i < count; ++i)
        _tiles.at(i)->setFade(SeasonChooserRules::tileOpacity(t, i, count));
}

void SeasonChooserPage::_openEpisode(int episode) {
    // Covers a click while no record is held, as after a failed load, or before any season was
    // shown.
    if (!_record || _shownSeason < 0)
        return;
    HomeLinks::openPlayer(SeasonChooserRules::playerArguments(*_record, _titleId, {_shownSeason, episode}));
}

void SeasonChooserPage::_playLastOnce() {
    // Until a record with seasons arrives the check is not used up, so an empty first answer
    // leaves the chance to a later one.
    if (!_playLast || _playLastChecked || !_record || _record->combinedSeasons().isEmpty())
        return;
    // Set before the timer is queued, so a second refresh in between cannot open the player twice.
    _playLastChecked = true;
    // After the chooser's frame, so that it stays underneath the player.
    QTimer::singleShot(0, this, [this] {
        // Tested again because a failed refetch can clear the record before the timer fires. If
        // the page itself is destroyed first, the timer's context drops the call.
        if (!_record)
            return;
        // Without a last episode the user simply stays on the chooser.
        if (const std::optional<SeasonChooserRules::EpisodeRef> last =
                SeasonChooserRules::lastEpisode(*_record))
            HomeLinks::openPlayer(SeasonChooserRules::playerArguments(*_record, _titleId, *last));
    });
}

#include "moc_season_chooser_page.cpp"
