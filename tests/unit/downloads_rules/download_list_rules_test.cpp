/*
 * Pins down the rules behind a downloads list, from the text and state of a row to the filter,
 * group selection, disk panel and update message. Nearly all of them are called as plain functions
 * on literal values, mostly through tables of cases, so a changed threshold or priority shows up
 * as one failing row. The exception is the volume scan, which reads the real system and is
 * compared with what Qt reports. Several rules build on the same progress number, where a value
 * that is not finite must never count as complete.
 */
#include "core/downloads/download_list_rules.h"

#include "support/test_support.h"

#include <QDir>
#include <QStorageInfo>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace DownloadListRules;

namespace {

TEST(FormatBytes, PicksTheLargestUnitReachedUpToTerabytes) {
    // Units step by 1024 and the value keeps two decimals: 1536 / 1024 gives "1.50 KB", while 1023
    // stays in bytes. Zero and negative sizes share the bare "0 B", without decimals.
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {-5, "0 B"},
        {0, "0 B"},
        {1, "1.00 B"},
        {1023, "1023.00 B"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048576, "1.00 MB"},
        {1073741824, "1.00 GB"},
        {1099511627776LL, "1.00 TB"},
        {1125899906842624LL, "1024.00 TB"}, // 2^50: there is no larger unit
        {3LL * 1125899906842624LL, "3072.00 TB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatBytes(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(SeasonEpisode, KindLineOfAFileTakesTheFirstMatchingPatternOfNameThenAddress) {
    // A season or episode of 0 discards the whole source, not just the one match. For
    // "Show.S00E05.2x03.mkv" the S00E05 match settles the name, 2x03 is not tried, and the address
    // supplies S4E12 if it has one. Leading zeros are dropped, and the trailing space is present
    // only when an episode was found.
    const struct {
        bool isMovie;
        const char *fileName;
        const char *url;
        const char *kind;
    } cases[] = {
        {false, "Show.S01E05.mkv", "https://dl.example/x.mkv", "Series S1E5 "},
        {false, "Show 1x05", "https://dl.example/x.mkv", "Series S1E5 "},
        {false, "Show.S00E05.mkv", "https://dl.example/show.mkv", "Series"},
        {false, "show.s02.e10.720p.mkv", "", "Series S2E10 "},
        {false, "Show Season 3 - EPISODE_07.mkv", "", "Series S3E7 "},
        {false, "show.mkv", "https://dl.example/Show.S04E12.mkv", "Series S4E12 "},
        // The first pattern that matches decides, even with season 0.
        {false, "Show.S00E05.2x03.mkv", "https://dl.example/Show.S04E12.mkv", "Series S4E12 "},
        {false, "Show.S00E05.2x03.mkv", "https://dl.example/show.mkv", "Series"},
        {false, "Show.S01E00.mkv", "", "Series"},
        {true, "Film.S01E05.mkv", "https://dl.example/Film.S01E05.mkv", "Movie"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kindText(c.isMovie, QString::fromUtf8(c.fileName), QString::fromUtf8(c.url)),
                  QString::fromUtf8(c.kind))
            << c.fileName;
    EXPECT_EQ(_extractSeasonEpisode(QStringLiteral("Show.S01E05.mkv")), QStringLiteral("S1E5"));
    EXPECT_EQ(_extractSeasonEpisode(QStringLiteral("no episode here")), std::nullopt);
}

TEST(Progress, CompleteOnlyForAFiniteShareOfOneOrMore) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_DOUBLE_EQ(listProgress(400, 1000), 0.4);
    // An unknown total gives 0.0, a finite value, whereas a known total of 0 gives one that is not
    // finite. The filter below treats the two differently.
    EXPECT_DOUBLE_EQ(listProgress(400, std::nullopt), 0.0);
    EXPECT_FALSE(std::isfinite(listProgress(400, 0)));
    EXPECT_TRUE(isComplete(1.0));
    EXPECT_TRUE(isComplete(1.2));
    EXPECT_FALSE(isComplete(0.999));
    EXPECT_FALSE(isComplete(inf));
    EXPECT_EQ(percentText(0.404), 40);
    // 0.995 is shown as 100 although even 0.999 is not complete, so the displayed percentage
    // cannot stand in for isComplete.
    EXPECT_EQ(percentText(0.995), 100);
    EXPECT_EQ(percentText(std::nan("")), 0);
    EXPECT_DOUBLE_EQ(barFill(1.4), 1.0);
    // Infinity empties the bar instead of being clamped to full as 1.4 is.
    EXPECT_DOUBLE_EQ(barFill(inf), 0.0);
}

TEST(StateOptions, ComeInDisplayOrderWithTheirWords) {
    QStringList words;
    for (StateOption option : stateOptions())
        words << optionText(option);
    // The words mean all, downloaded, stopped and downloading. Comparing whole lists also fixes
    // their order.
    EXPECT_EQ(words, (QStringList{QStringLiteral("همه"), QStringLiteral("دانلود شده"),
                                  QStringLiteral("متوقف شده"), QStringLiteral("در حال دانلود")}));
}

TEST(Filter, StateOptionAndSearchTextDecideWhatIsShown) {
    struct Download {
        const char *name;
        bool paused;
        double progress;
    };
    const Download paused40{"Show.S01E05.mkv", true, 0.4};
    const Download finishedPaused{"Film.2020.mp4", true, 1.0}; // a finished file reloads as paused
    const Download running{"Other.1x03.mkv", false, 0.1};
    const Download unsized{"Clip.mkv", false, 0.0};
    const Download zeroSize{"Empty.mkv", false, std::numeric_limits<double>::quiet_NaN()};
    // Complete and Paused overlap: a finished, paused file is listed under both. Downloading needs
    // a file that is neither paused nor complete and whose progress is finite, so the unsized file
    // at 0.0 appears there but the NaN one only under All. The search ignores case and matches
    // inside the name, as "s01e" does in "Show.S01E05.mkv", and an empty search lets every name
    // through.
    const struct {
        StateOption option;
        const char *search;
        Download download;
        bool shown;
    } cases[] = {
        {StateOption::All, "", paused40, true},
        {StateOption::Complete, "", paused40, false},
        {StateOption::Paused, "", paused40, true},
        {StateOption::Downloading, "", paused40, false},
        {StateOption::Complete, "", finishedPaused, true},
        {StateOption::Paused, "", finishedPaused, true},
        {StateOption::Downloading, "", finishedPaused, false},
        {StateOption::Downloading, "", running, true},
        {StateOption::Paused, "", running, false},
        {StateOption::Downloading, "", unsized, true},
        {StateOption::Downloading, "", zeroSize, false},
        {StateOption::All, "", zeroSize, true},
        {StateOption::All, "SHOW", paused40, true},
        {StateOption::All, "s01e", paused40, true},
        {StateOption::All, "film", paused40, false},
        {StateOption::Complete, "film", finishedPaused, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isShown(QString::fromUtf8(c.search), c.option, QString::fromUtf8(c.download.name),
                          c.download.paused, c.download.progress),
                  c.shown)
            << optionText(c.option).toStdString() << " / " << c.search << " / " << c.download.name;
}

TEST(RowStates, FinishedThenPausedThenRunningThenWaitingThenFailed) {
    // Several flags may be set at once and the first in the order of the test's name wins. A
    // failure left from an earlier try is hidden while the row is paused or queued again, and no
    // flag at all means Idle.
    const struct {
        bool complete, paused, running, queued, failure;
        RowState state;
    } cases[] = {
        {true, true, false, false, false, RowState::Complete},
        {false, true, false, false, true, RowState::Paused},
        {false, false, true, false, false, RowState::Running},
        {false, false, false, true, true, RowState::Waiting},
        {false, false, false, false, true, RowState::Failed},
        {false, false, false, false, false, RowState::Idle},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rowState(c.complete, c.paused, c.running, c.queued, c.failure), c.state);
    // A failed row never reads as downloading; a running one does.
    EXPECT_EQ(stateText(RowState::Failed), QString());
    // These are the same words as the Downloading filter option.
    EXPECT_EQ(stateText(RowState::Running), QStringLiteral("در حال دانلود"));
}

TEST(GroupActions, SelectAllTickAndDeletionTargetsConcernOnlyShownDownloads) {
    const QStringList shown{QStringLiteral("a"), QStringLiteral("b")};
    // With nothing shown, "all shown are selected" would hold trivially, so the empty list needs
    // its own answer.
    EXPECT_FALSE(selectAllTicked({}, {}));
    EXPECT_FALSE(selectAllTicked({QStringLiteral("a")}, shown));
    EXPECT_TRUE(selectAllTicked({QStringLiteral("a"), QStringLiteral("b")}, shown));
    // As many selected as shown, but one of them is hidden: not all shown are selected.
    EXPECT_FALSE(selectAllTicked({QStringLiteral("a"), QStringLiteral("z")}, shown));
    EXPECT_TRUE(selectAllTicked({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("z")}, shown));

    EXPECT_EQ(groupDeletionTargets({}, shown), QStringList());
    // The result follows the shown order, not the order of selection, and drops the hidden "z", so
    // a group deletion cannot reach a download the filter hides.
    EXPECT_EQ(groupDeletionTargets({QStringLiteral("b"), QStringLiteral("z"), QStringLiteral("a")}, shown),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(WindowWidth, SpeedSideBySideFrom1350AndProgressInARowFrom1370) {
    EXPECT_FALSE(speedSideBySide(1349));
    EXPECT_TRUE(speedSideBySide(1350));
    EXPECT_FALSE(progressInRow(1369));
    EXPECT_TRUE(progressInRow(1370));
}

TEST(OpeningAFinishedFile, PlaysMediaAndOpensTheFolderOfAnythingElse) {
    // The extension is compared without regard to case, so ".MKV" is media. Everything else,
    // including a name with no extension, yields the parent folder, so a downloaded program or
    // script is not itself the target.
    const struct {
        const char *path;
        const char *opened;
    } cases[] = {
        {"/d/Film.2020.MKV", "/d/Film.2020.MKV"},
        {"/d/Show.S01E05.mp4", "/d/Show.S01E05.mp4"},
        {"/d/track.opus", "/d/track.opus"},
        {"/d/setup.exe", "/d"},
        {"/d/run.sh", "/d"},
        {"/d/archive.zip", "/d"},
        {"/d/noextension", "/d"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(openTarget(QString::fromUtf8(c.path)), QString::fromUtf8(c.opened)) << c.path;
}

TEST(DiskPanel, TheDiskOfTheDownloadsIsTheInnermostMountHoldingTheFirstFile) {
    // The last two numbers differ for root and home on purpose. The percentage comes from the
    // first of them and the text from the second: for home, (2000 - 1000) / 2000 is 50 %, while
    // the text says 900 bytes.
    const Volume root{QStringLiteral("/"), 1000, 500, 400};
    const Volume home{QStringLiteral("/home"), 2000, 1000, 900};
    const Volume media{QStringLiteral("/home/user/media"), 4000, 1000, 1000};
    const QList<Volume> volumes{root, home, media};
    // The longest mount path that is a parent of the file, or equal to it, wins whatever the list
    // order. An empty list gives no volume.
    const struct {
        const char *path;
        QList<Volume> volumes;
        std::optional<Volume> chosen;
    } cases[] = {
        {"/home/user/media/dl/x.mkv", volumes, media},
        {"/home/user/other/x.mkv", volumes, home},
        {"/homework/x.mkv", volumes, root}, // "/home" is a text prefix, not a parent
        {"/home/user/media", volumes, media},
        {"relative/x.mkv", volumes, root}, // no disk holds it: the first one
        {"/home/user/media/x.mkv", {home, media, root}, media},
        {"/x.mkv", {}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(volumeFor(QString::fromUtf8(c.path), c.volumes), c.chosen) << c.path;

    EXPECT_EQ(readDisk(media), (DiskReading{75.0, QStringLiteral("1000.00 B")}));
    // A total of 0 gives no reading, as no percentage can be formed from it.
    EXPECT_EQ(readDisk(Volume{QStringLiteral("/"), 0, 0, 0}), std::nullopt);
    EXPECT_EQ(lootDisks({}, volumes), std::nullopt);
    // The first path alone decides: "/home/a" lies on home, hence 50 %, though the second file is
    // on the media volume at 75 %.
    EXPECT_EQ(lootDisks({QStringLiteral("/home/a"), QStringLiteral("/home/user/media/b")}, volumes),
              (DiskReading{50.0, QStringLiteral("900.00 B")}));
}

TEST(DiskPanel, TheScanFindsTheSameDiskTheSystemNamesForAFolder) {
    const QString folder = testsupport::scratchDir();
    const std::optional<Volume> chosen = volumeFor(folder + QStringLiteral("/file.mkv"), scanVolumes());
    // Stops the test here, because the lines below dereference the optional.
    ASSERT_TRUE(chosen.has_value());
    // Both paths are cleaned so that a difference in spelling, such as a trailing slash, does not
    // count.
    EXPECT_EQ(QDir::cleanPath(chosen->mountPath), QDir::cleanPath(QStorageInfo(folder).rootPath()));
    EXPECT_GT(chosen->totalBytes, 0);
}

TEST(DiskPanel, FaceFollowsTheRoundedUsedPercentage) {
    // Rounding comes before the choice of face, so the face always fits the printed number: 20.4
    // becomes 20 and keeps the first face, 20.5 becomes 21 and takes the next. The upper bounds
    // 20, 40, 60 and 80 belong to the lower band.
    const struct {
        double percent;
        const char *face;
        const char *label;
    } cases[] = {
        {0, "😖", "0%"},      {20.4, "😖", "20%"},  {20.5, "☹️", "21%"}, {40, "☹️", "40%"},
        {41, "🙂", "41%"}, {60, "🙂", "60%"}, {61, "😊", "61%"},        {80.4, "😊", "80%"},
        {80.6, "😁", "81%"},  {100, "😁", "100%"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(faceFor(c.percent), QString::fromUtf8(c.face)) << c.percent;
        EXPECT_EQ(percentLabel(c.percent), QString::fromUtf8(c.label)) << c.percent;
    }
}

TEST(UpdateCheck, ServiceVersionAboveTheBuildOffersTheNewVersion) {
    // The three texts mean that a new version is available, that the latest one is installed, and
    // that the check failed.
    const QString newer = QStringLiteral("نسخه جدید موجود می باشد");
    const QString latest = QStringLiteral("آخرین نسخه نصب می باشد");
    const QString failed = QStringLiteral("خطا در بررسی نسخه جدید");
    // Versions are compared as numbers: "3" is below 15, though as text it would sort after it.
    // Surrounding spaces are accepted, but "15.1" is not a whole number and counts as a failed
    // check.
    const struct {
        std::optional<QString> version;
        QString status;
    } cases[] = {
        {QStringLiteral("16"), newer},
        {QStringLiteral("15"), latest},
        {QStringLiteral("3"), latest},
        {QStringLiteral(" 16 "), newer},
        {std::nullopt, newer}, // absent reads as 1000
        {QStringLiteral("abc"), failed},
        {QStringLiteral("15.1"), failed},
        {QString(), failed},
    };
    for (const auto &c : cases)
        EXPECT_EQ(updateStatus(c.version, 15), c.status)
            << c.version.value_or(QStringLiteral("<absent>")).toStdString();
    EXPECT_EQ(updateFailedText(), failed);
}

} // namespace
