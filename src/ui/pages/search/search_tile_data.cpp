/*
 * Flattens a search result into the plain values a title tile draws, turning absent optional
 * fields into empty strings.
 */
#include "ui/pages/search/search_tile_data.h"

#include "core/models/json_reader.h"

MovieTileData searchTileData(const Result &r) {
    MovieTileData s;
    s.id = r.id ? QString::number(*r.id) : QString();
    s.poster = r.poster.value_or(QString());
    s.onlinePlay = isFlagSet(r.onlineplay);
    s.dub = isFlagSet(r.dub);
    s.sub = isFlagSet(r.sub);
    s.type = r.type.value_or(QString());
    s.update = r.update.value_or(QString());
    s.release = r.release.value_or(QString());
    s.titleEn = r.titleEn.value_or(QString());
    // Kept apart from the text because an absent rating and an empty one both give an empty
    // starRate.
    s.hasStarRate = r.starRate.has_value();
    s.starRate = r.starRate.value_or(QString());
    s.imdbRate = r.imdbRate.value_or(QString());
    s.plot = r.plot.value_or(QString());
    for (const Age &g : r.genre)
        s.genres << g.text.value_or(QString());
    return s;
}
