#pragma once

#include "core/models/single_data_model.h"
#include "core/models/splash_data_model.h"
#include "core/repositories/search/search_data_model.h"

#include <QList>
#include <QString>
#include <QStringList>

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
    // One result of a search list (genres carry "text").
    static TitleSummary from(const Result &result);
};
