#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <limits>
#include <optional>
#include <stdexcept>

// A route argument of the wrong type: a programming error of the caller that
// ends the construction of the route.
class RouteArgumentError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The argument map of the "/player" route, read with the type of each key.
// Every key is read; an absent (or null) key gives an empty value.
struct PlayerRouteArguments {
    bool isSeries = false;
    QVariant seriesData;                      // seasons → episodes → playable media entries
    std::optional<int> selectedSeasonIndex;   // zero-based
    std::optional<int> selectedEpisodeIndex;  // zero-based
    std::optional<qint64> startTime;          // resume position
    QVariant movieData;                       // the movie's title record
    QString seriesName;
    QString postID;
    QString movieCover;
    std::optional<int> dataCount;             // regular season count
    // Files of a download on disk: the player needs nothing from the service
    // (its preferences as last known, positions kept for later).
    bool offline = false;

    // Throws RouteArgumentError naming the key when a value has another type,
    // or when one of the required keys ("isSeries", "postID", "movieCover") is absent.
    static PlayerRouteArguments fromMap(const QVariantMap &map);
};

// The "/trailer" route's arguments: the trailer address and the title's name.
struct TrailerRouteArguments {
    QString data;
    QString movieName;

    static TrailerRouteArguments fromMap(const QVariantMap &map);
};
