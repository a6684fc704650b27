/*
 * Describes the fixed rows as data, a title with its query, and turns one into a search opening.
 * viewAll passes on the row's own parameters, so the full results start from the same query as the
 * row.
 */
#include "core/home/online_row_catalog.h"

// The last value of each entry is sortButtons, true only for the third row.
QList<OnlineRowSpec> OnlineRowCatalog::rows() {
    using P = QueryParams;
    // The first two titles join the plural suffix with a zero-width non-joiner.
    return {
        {QStringLiteral("فیلم\u200Cها"), P{{"type", "movie"}, {"onlineplay", "1"}}, false},
        {QStringLiteral("سریال\u200Cها"), P{{"type", "series"}, {"onlineplay", "1"}, {"no_anime", "1"}}, false},
        {QStringLiteral("پیشنهادی"), P{{"onlineplay", "1"}, {"cat_id", "2"}}, true},
        {QStringLiteral("فیلم های دوبله"), P{{"onlineplay", "1"}, {"dub", "1"}, {"type", "movie"}}, false},
        {QStringLiteral("سریال های دوبله"), P{{"onlineplay", "1"}, {"dub", "1"}, {"type", "series"}}, false},
    };
}

SearchOpening OnlineRowCatalog::viewAll(const OnlineRowSpec &row) {
    SearchOpening opening;
    opening.params = row.params;
    opening.title = row.title;
    opening.genreFilter = true;
    opening.imdbFilter = true;
    opening.displayOrder = true;
    opening.sortButtons = row.sortButtons;
    return opening;
}
