/*
 * Checks how a loosely typed route map becomes typed player arguments. A minimal valid movie map
 * serves as the base, and the tests read it as it stands, replace single entries or remove them.
 * Absent and null optional values end up unset, whereas a value of the wrong type or a missing
 * required key throws RouteArgumentError.
 */
#include "core/playback/player_route_arguments.h"

#include <gtest/gtest.h>

namespace {
// The empty movieCover is deliberate data: an empty string satisfies the required key, while
// removing the key makes fromMap() throw.
QVariantMap movieArguments() {
    return {{"isSeries", false},
            {"startTime", 95},
            {"movieData", QVariantMap{{"id", 7}}},
            {"postID", QStringLiteral("7")},
            {"movieCover", QString()}};
}
} // namespace

TEST(PlayerRouteArguments, MovieWithOnlyItsKeysLeavesTheOthersEmpty) {
    const auto args = PlayerRouteArguments::fromMap(movieArguments());
    EXPECT_FALSE(args.isSeries);
    EXPECT_EQ(args.startTime, 95);
    EXPECT_EQ(args.postID, "7");
    EXPECT_TRUE(args.movieCover.isEmpty());
    EXPECT_TRUE(args.movieData.isValid());
    EXPECT_FALSE(args.seriesData.isValid());
    EXPECT_FALSE(args.selectedSeasonIndex.has_value());
    EXPECT_FALSE(args.selectedEpisodeIndex.has_value());
    EXPECT_FALSE(args.dataCount.has_value());
    EXPECT_TRUE(args.seriesName.isEmpty());
}

TEST(PlayerRouteArguments, SeriesKeysAreRead) {
    QVariantMap map{{"isSeries", true},
                    {"seriesData", QVariantList{QVariantList{QVariantList{}}}},
                    {"selectedSeasonIndex", 1},
                    {"selectedEpisodeIndex", 3},
                    {"seriesName", QStringLiteral("سریال")},
                    {"postID", QStringLiteral("12")},
                    {"movieCover", QStringLiteral("http://x/c.jpg")},
                    {"dataCount", 2}};
    const auto args = PlayerRouteArguments::fromMap(map);
    EXPECT_TRUE(args.isSeries);
    EXPECT_EQ(args.selectedSeasonIndex, 1);
    EXPECT_EQ(args.selectedEpisodeIndex, 3);
    EXPECT_EQ(args.seriesName, QStringLiteral("سریال"));
    EXPECT_EQ(args.dataCount, 2);
}

TEST(PlayerRouteArguments, NullValuesCountAsAbsent) {
    QVariantMap map = movieArguments();
    map["startTime"] = QVariant();
    // This variant carries the QString type, so isValid() is true although it is null. A check for
    // validity alone would take it for a present value.
    map["seriesName"] = QVariant(QMetaType::fromType<QString>());
    const auto args = PlayerRouteArguments::fromMap(map);
    EXPECT_FALSE(args.startTime.has_value());
    EXPECT_TRUE(args.seriesName.isEmpty());
}

TEST(PlayerRouteArguments, WrongTypesAndMissingRequiredKeysFail) {
    const std::vector<std::pair<QString, QVariant>> cases = {
        {"isSeries", 1},                              // a number is not a boolean
        {"isSeries", QStringLiteral("false")},
        {"startTime", QStringLiteral("95")},          // no number parsed from text
        {"selectedSeasonIndex", 1.5},
        {"postID", 7},
        {"movieCover", QVariant(false)},
        {"seriesName", 3},
        {"movieData", QStringLiteral("{}")},
        {"dataCount", QStringLiteral("2")},
    };
    // Each case starts from a fresh valid map, so the one changed entry is what causes the throw.
    // Keys that the base lacks, such as dataCount, are added by map[key], which shows that
    // optional keys are type-checked too.
    for (const auto &[key, value] : cases) {
        QVariantMap map = movieArguments();
        map[key] = value;
        EXPECT_THROW(PlayerRouteArguments::fromMap(map), RouteArgumentError) << key.toStdString();
    }
    // startTime is not in this list because a movie may come without one.
    for (const char *required : {"isSeries", "postID", "movieCover"}) {
        QVariantMap map = movieArguments();
        map.remove(QLatin1String(required));
        EXPECT_THROW(PlayerRouteArguments::fromMap(map), RouteArgumentError) << required;
    }
}
