#pragma once

#include "core/models/single_data_model.h"
#include "core/models/splash_data_model.h"
#include "core/state/query_params.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

// The fields a row tile draws, taken from any of the service's short title
// records (start-up rows, search results, related and collection entries).
struct TitleSummary {
    QString id; // as text, for the title page
    QString type;
    QString titleEn;
    QString release;
    QString update;
    QString plot;
    QString imdbRate;
    QString starRate;
    QString poster;
    QString cover;
    bool dub = false;
    bool sub = false;
    bool onlineplay = false;
    QStringList genres; // display labels

    bool isSeries() const { return type == QLatin1String("series"); }

    static TitleSummary from(const NewMovie &movie);
    static TitleSummary from(const Related &related);
    // One element of the search endpoint's "results" (genres carry "text").
    // Throws JsonParseError on a value of the wrong type.
    static TitleSummary fromSearchResult(const nlohmann::ordered_json &json);

    // One page (page 1, 20 titles) of "search" for the parameters; fails
    // when the answer holds no JSON object.
    static QCoro::Task<QList<TitleSummary>> searchFirstPage(QueryParams params);
};
