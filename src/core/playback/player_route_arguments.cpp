/*
 * Turns the untyped argument maps of the player and trailer routes into typed structs. Each reader
 * first maps an absent, invalid or null entry to an empty result, then checks the stored type
 * without converting it. The fromMap functions decide what an empty result means: a default, an
 * empty optional, or an error for a required key. The first bad key throws, so a partly filled
 * struct is never returned.
 */
#include "player_route_arguments.h"

namespace {

// In Qt 6 isNull() does not look inside the value, so a null QString counts as present.
bool isAbsent(const QVariantMap &map, const char *key) {
    const auto it = map.constFind(QLatin1String(key));
    return it == map.constEnd() || !it->isValid() || it->isNull();
}

[[noreturn]] void wrongType(const char *key, const char *expected, const QVariant &value) {
    // The type name can be a null pointer, which must not be appended to a std::string.
    throw RouteArgumentError(std::string("route argument \"") + key + "\" must be " + expected + ", got " +
                             (value.metaType().name() ? value.metaType().name() : "unknown"));
}

[[noreturn]] void missing(const char *key) {
    throw RouteArgumentError(std::string("route argument \"") + key + "\" is required");
}

// Only a value that already has the wanted type is accepted: a text "3" is
// not an integer, a 1 is not a boolean.
std::optional<qint64> readInteger(const QVariantMap &map, const char *key) {
    if (isAbsent(map, key))
        return std::nullopt;
    const QVariant value = map.value(QLatin1String(key));
    // Unsigned 64-bit values are refused, since their upper half would not fit qint64; so is a
    // double, even 3.0.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    default:
        wrongType(key, "an integer", value);
    }
}

std::optional<QString> readText(const QVariantMap &map, const char *key) {
    if (isAbsent(map, key))
        return std::nullopt;
    const QVariant value = map.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QString)
        wrongType(key, "a text", value);
    return value.toString();
}

std::optional<bool> readBool(const QVariantMap &map, const char *key) {
    if (isAbsent(map, key))
        return std::nullopt;
    const QVariant value = map.value(QLatin1String(key));
    if (value.typeId() != QMetaType::Bool)
        wrongType(key, "a boolean", value);
    return value.toBool();
}

std::optional<int> narrow(const std::optional<qint64> &value, const char *key) {
    if (!value)
        return std::nullopt;
    // Compared in 64 bits before the cast, which would otherwise turn 4294967296 into 0.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw RouteArgumentError(std::string("route argument \"") + key + "\" is out of range");
    return static_cast<int>(*value);
}

QVariant readPayload(const QVariantMap &map, const char *key) {
    if (isAbsent(map, key))
        return {};
    const QVariant value = map.value(QLatin1String(key));
    // Records travel as their own types or as lists; a plain text or number
    // here is a caller's mistake.
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        wrongType(key, "a record", value);
    default:
        return value;
    }
}

} // namespace

PlayerRouteArguments PlayerRouteArguments::fromMap(const QVariantMap &map) {
    PlayerRouteArguments args;
    const auto isSeries = readBool(map, "isSeries");
    // Tests for presence, not truth: a stored false passes.
    if (!isSeries)
        missing("isSeries");
    args.isSeries = *isSeries;
    args.seriesData = readPayload(map, "seriesData");
    // Only the int range is checked here: -1 passes, and for a series PlayerSession moves it to
    // the first available episode.
    args.selectedSeasonIndex = narrow(readInteger(map, "selectedSeasonIndex"), "selectedSeasonIndex");
    args.selectedEpisodeIndex = narrow(readInteger(map, "selectedEpisodeIndex"), "selectedEpisodeIndex");
    args.startTime = readInteger(map, "startTime");
    args.movieData = readPayload(map, "movieData");
    args.seriesName = readText(map, "seriesName").value_or(QString());
    const auto postID = readText(map, "postID");
    // An empty text satisfies this check; PlayerSession then keeps no remembered choices for the
    // series.
    if (!postID)
        missing("postID");
    args.postID = *postID;
    const auto cover = readText(map, "movieCover");
    if (!cover)
        missing("movieCover");
    args.movieCover = *cover;
    args.dataCount = narrow(readInteger(map, "dataCount"), "dataCount");
    args.offline = readBool(map, "offline").value_or(false);
    return args;
}

TrailerRouteArguments TrailerRouteArguments::fromMap(const QVariantMap &map) {
    TrailerRouteArguments args;
    // No key is required here, but a value of another type still throws.
    args.data = readText(map, "data").value_or(QString());
    args.movieName = readText(map, "movieName").value_or(QString());
    return args;
}
