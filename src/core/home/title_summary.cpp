/*
 * Flattens three kinds of title record into one TitleSummary by plain copying. Each from()
 * overload starts with the shared template for the common fields, then adds genre labels from the
 * member that its record's genre type carries. Missing texts become empty strings, so a reader of
 * the summary can't tell an absent field from an empty one.
 */
#include "core/home/title_summary.h"


namespace {
// An absent id gives empty text, not "0", so it stays distinct from a real id of 0.
QString idText(const std::optional<qint64> &id) { return id ? QString::number(*id) : QString(); }
} // namespace

namespace {
// Both short title records answer the same fields; only their genre labels differ.
template <typename Record> TitleSummary summaryOf(const Record &m) {
    // Leaves genres empty; the callers below append them.
    TitleSummary t;
    t.id = idText(m.id);
    t.type = m.type.value_or(QString());
    t.titleEn = m.titleEn.value_or(QString());
    t.release = m.release.value_or(QString());
    t.update = m.update.value_or(QString());
    t.plot = m.plot.value_or(QString());
    t.imdbRate = m.imdbRate.value_or(QString());
    t.starRate = m.starRate.value_or(QString());
    t.poster = m.poster.value_or(QString());
    t.cover = m.cover.value_or(QString());
    t.dub = m.isDubbed();
    t.sub = m.isSubtitled();
    t.onlineplay = m.isOnlinePlayable();
    return t;
}

// Related titles and search results label their genres with "text".
template <typename Record> TitleSummary withAgeGenres(const Record &m) {
    TitleSummary t = summaryOf(m);
    // Adds one label per genre, keeping count and order; a genre without text gives an empty
    // label.
    for (const Age &g : m.genre)
        t.genres.append(g.text.value_or(QString()));
    return t;
}
} // namespace

TitleSummary TitleSummary::from(const NewMovie &m) {
    TitleSummary t = summaryOf(m);
    for (const Genre &g : m.genre)
        t.genres.append(g.name.value_or(QString()));
    return t;
}

TitleSummary TitleSummary::from(const Related &m) { return withAgeGenres(m); }

TitleSummary TitleSummary::from(const Result &m) { return withAgeGenres(m); }
