/*
 * Flattens two kinds of record into one TitleSummary: a shared template copies the fields both
 * have under the same names, then each factory adds the genres, whose element types differ.
 */
#include "title_summary.h"

#include "core/models/single_data_model.h"
#include "core/models/splash_data_model.h"

namespace {
// An absent optional becomes an empty string, so only hasStarRate tells a missing star rate from
// an empty one.
template <typename Record> TitleSummary common(const Record &r) {
    TitleSummary s;
    s.id = r.id ? QString::number(*r.id) : QString();
    s.poster = r.poster.value_or(QString());
    s.onlinePlay = r.isOnlinePlayable();
    s.dub = r.isDubbed();
    s.sub = r.isSubtitled();
    s.type = r.type.value_or(QString());
    s.update = r.update.value_or(QString());
    s.release = r.release.value_or(QString());
    s.titleEn = r.titleEn.value_or(QString());
    s.hasStarRate = r.starRate.has_value();
    s.starRate = r.starRate.value_or(QString());
    s.imdbRate = r.imdbRate.value_or(QString());
    s.plot = r.plot.value_or(QString());
    return s;
}
} // namespace

TitleSummary TitleSummary::fromNewMovie(const NewMovie &movie) {
    TitleSummary s = common(movie);
    for (const Genre &g : movie.genre)
        s.genres << g.name.value_or(QString());
    return s;
}

TitleSummary TitleSummary::fromRelated(const Related &related) {
    TitleSummary s = common(related);
    // The genre name sits in text here; an entry without one still adds an empty string.
    for (const Age &g : related.genre)
        s.genres << g.text.value_or(QString());
    return s;
}
