/*
 * Flattens two kinds of service records into the plain tile data, replacing absent optional values
 * with empty texts.
 */
#include "movie_tile_data.h"

#include "core/models/single_data_model.h"
#include "core/models/splash_data_model.h"

namespace {
// Works for both records because they share these member names; genres are left to the callers, as
// their labels sit in differently named members.
template <typename Record> MovieTileData common(const Record &r) {
    MovieTileData s;
    s.id = r.id ? QString::number(*r.id) : QString();
    s.poster = r.poster.value_or(QString());
    s.onlinePlay = r.isOnlinePlayable();
    s.dub = r.isDubbed();
    s.sub = r.isSubtitled();
    s.type = r.type.value_or(QString());
    s.update = r.update.value_or(QString());
    s.release = r.release.value_or(QString());
    s.titleEn = r.titleEn.value_or(QString());
    // Kept separately because value_or() makes an absent score look like an empty one, and
    // starRateText() treats them differently.
    s.hasStarRate = r.starRate.has_value();
    s.starRate = r.starRate.value_or(QString());
    s.imdbRate = r.imdbRate.value_or(QString());
    s.plot = r.plot.value_or(QString());
    return s;
}
} // namespace

MovieTileData MovieTileData::fromNewMovie(const NewMovie &movie) {
    MovieTileData s = common(movie);
    for (const Genre &g : movie.genre)
        s.genres << g.name.value_or(QString());
    return s;
}

MovieTileData MovieTileData::fromRelated(const Related &related) {
    MovieTileData s = common(related);
    for (const Age &g : related.genre)
        s.genres << g.text.value_or(QString());
    return s;
}
