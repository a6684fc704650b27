#pragma once

#include <QString>
#include <QStringList>

struct NewMovie;
struct Related;

// What a title tile shows of one of the service's short title records (home
// rows, related and collection entries, search results). Absent fields are
// empty texts and false flags.
struct MovieTileData {
    QString id;
    QString poster;
    bool onlinePlay = false;
    bool dub = false;
    bool sub = false;
    QString type;
    QString update;
    QString release;
    QString titleEn;
    QString starRate;
    bool hasStarRate = false;
    QString imdbRate;
    QString plot;
    QStringList genres; // display labels

    static MovieTileData fromNewMovie(const NewMovie &movie);
    static MovieTileData fromRelated(const Related &related);
};
