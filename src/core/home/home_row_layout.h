#pragma once

#include "core/home/search_opening.h"
#include "core/models/splash_data_model.h"

#include <QList>
#include <QString>
#include <optional>

// How the home page draws each row the service sends.
enum class HomeRowKind { ContinueWatching, Genre, MostDiscussed, Series, Movie };

// The home page's scrolling strips that have arrow buttons.
enum class HomeScrollStrip { Movie, Series, KoreanSeries, AnimeSeries, Suggested };

// What a row's view-all button does.
enum class ViewAllAction { None, WatchHistory, Search };

// One row as the page draws it, decided from the service's row.
struct HomeRowPlan {
    HomeRowKind kind = HomeRowKind::Movie;
    int rowIndex = 0; // position in home_rows
    QString title;
    bool showViewAll = false;
    QString viewAllLabel;
    ViewAllAction viewAll = ViewAllAction::None;
    SearchOpening search;                 // when viewAll is Search
    std::optional<HomeScrollStrip> strip; // rows with arrow buttons
};

// The row order and row-type rules of the home page: the rows come in the
// service's order; a row of an unknown type is skipped; absent titles and
// labels take their defaults; view-all actions other than the one a kind
// understands do nothing.
class HomeRowLayout {
public:
    HomeRowLayout() = delete;

    static QList<HomeRowPlan> buildRowsByApiOrder(const QList<HomeRow> &rows);
    // Nothing for an unknown type, and for a series row with no items.
    static std::optional<HomeRowPlan> planRow(const HomeRow &row, int rowIndex);
    static std::optional<HomeRowKind> kindOf(const QString &type);
    static QString defaultTitle(HomeRowKind kind);
    // "مشاهده همه" unless the row gives its own label.
    static QString viewAllLabel(const HomeRow &row);
    // Series rows scroll on the Korean, the anime or the plain series strip,
    // chosen by the row's search arguments.
    static HomeScrollStrip seriesStrip(const HomeRow &row);
    // A genre card: search results of the chosen department ("movie" for 0,
    // "series" otherwise) and the genre.
    static SearchOpening genreCardSearch(const Genre &genre, int department);
};
