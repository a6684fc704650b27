#include "core/home/title_summary.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/models/json_reader.h"
#include "core/state/query.h"

namespace {
QString idText(const std::optional<qint64> &id) { return id ? QString::number(*id) : QString(); }
} // namespace

namespace {
// Both short title records answer the same fields; only their genre labels differ.
template <typename Record> TitleSummary summaryOf(const Record &m) {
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
} // namespace

TitleSummary TitleSummary::from(const NewMovie &m) {
    TitleSummary t = summaryOf(m);
    for (const Genre &g : m.genre)
        t.genres.append(g.name.value_or(QString()));
    return t;
}

TitleSummary TitleSummary::from(const Related &m) {
    TitleSummary t = summaryOf(m);
    for (const Age &g : m.genre)
        t.genres.append(g.text.value_or(QString()));
    return t;
}

TitleSummary TitleSummary::fromSearchResult(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    TitleSummary t;
    t.id = idText(r.integer("id"));
    t.type = r.text("type").value_or(QString());
    t.titleEn = r.text("title_en").value_or(QString());
    t.release = r.text("release").value_or(QString());
    t.update = r.text("update").value_or(QString());
    t.plot = r.text("plot").value_or(QString());
    t.imdbRate = r.text("imdb_rate").value_or(QString());
    t.starRate = r.text("star_rate").value_or(QString());
    t.poster = r.text("poster").value_or(QString());
    t.cover = r.text("cover").value_or(QString());
    t.dub = r.integerFlag("dub");
    t.sub = r.integerFlag("sub");
    t.onlineplay = r.integerFlag("onlineplay");
    t.genres = r.list("genre", [](const nlohmann::ordered_json &g) {
        const JsonReader gr(g);
        return gr.text("text").value_or(QString());
    });
    return t;
}

QCoro::Task<QList<TitleSummary>> TitleSummary::searchFirstPage(QueryParams params) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        body[it.key().toStdString()] = it.value().toStdString();
    body["page"] = "1";
    body["per_page"] = "20";
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data = co_await api.postHTTP(QString::fromLatin1(EndPoints::search), std::move(body));
    if (!data.is_object())
        throw QueryFailure(QStringLiteral("Failed to load search results"));
    const JsonReader r(data);
    co_return r.list("results", &TitleSummary::fromSearchResult);
}
