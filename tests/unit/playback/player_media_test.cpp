#include "core/playback/player_media.h"

#include <gtest/gtest.h>

namespace {

PlayOnlineSeries version(const char *quality, const QString &url) {
    PlayOnlineSeries v;
    v.quality = QString::fromLatin1(quality);
    v.url = url;
    return v;
}

} // namespace

TEST(PlayerMedia, OneSlotPerEpisodeKeepsEpisodesInPlace) {
    // Episode 2 has no 720: episode 3 must still be the third slot.
    const SeasonList seasons = {{{version("720", "e1-720")}, {version("480", "e2-480")}, {version("720", "e3-720")}}};
    const PlayerMedia media = PlayerMedia::series(seasons);
    EXPECT_EQ(media.mediaList({0, 0}, "720"), (QStringList{"e1-720", "", "e3-720"}));
    EXPECT_EQ(media.videoAddress({0, 2}, "720"), "e3-720");
    EXPECT_EQ(media.videoAddress({0, 1}, "720"), "");
    EXPECT_EQ(media.videoAddress({0, 7}, "720"), "");
    EXPECT_EQ(media.videoAddress({-1, 0}, "720"), "");
    EXPECT_FALSE(media.versionAt({3, 0}, "720"));
}

TEST(PlayerMedia, NextEpisodeCrossesSeasonsAndSkipsEmptyOnes) {
    const SeasonList seasons = {{{version("480", "a")}, {version("480", "b")}}, {}, {{version("480", "c")}}};
    const PlayerMedia media = PlayerMedia::series(seasons);
    EXPECT_EQ(media.nextEpisode({0, 0}), (EpisodePosition{0, 1}));
    EXPECT_EQ(media.nextEpisode({0, 1}), (EpisodePosition{2, 0}));
    EXPECT_FALSE(media.nextEpisode({2, 0}));
    EXPECT_FALSE(PlayerMedia::movie({}).nextEpisode({0, 0}));
}

TEST(PlayerMedia, OfferedAndBestQualities) {
    PlayOnlineMovie a, b, c;
    a.quality = "720";
    b.quality = "480";
    c.quality = "720";
    const PlayerMedia media = PlayerMedia::movie({a, b, c});
    EXPECT_EQ(media.offeredQualities({}), (QStringList{"720", "480"}));
    const struct {
        QStringList offered;
        QString best;
    } cases[] = {{{"480", "1080", "720"}, "1080"}, {{"480", "720"}, "720"}, {{"480"}, "480"}, {{"4K", "360"}, "4K"}, {{}, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(PlayerMedia::bestQuality(c.offered), c.best) << c.offered.join(',').toStdString();
}
