/*
 * Checks how a download record is turned into a list of column and value pairs and read back. Most
 * tests start from one sample record; rowWith spoils a single column of its row, and fromMap must
 * then either read the value strictly or throw an error naming that column. The last test works on
 * the record itself and covers the rule that decides whether a loaded download starts paused.
 */
#include "core/downloads/download_task_model.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>
#include <limits>

namespace {

DownloadTaskModel sampleRecord() {
    DownloadTaskModel model;
    model.url = QStringLiteral("https://dl.example.test/files/Film.2019.720p.mkv?token=a%20b");
    model.filePath = QStringLiteral("/home/u/دانلودها/Film.2019.720p.mkv");
    model.fileName = QStringLiteral("Film.2019.720p.mkv");
    model.isMovie = true;
    model.posterURL = QStringLiteral("https://img.example.test/p/1.jpg");
    model.bytesDownloaded = 5'000'000'000LL; // beyond 32 bits
    model.totalBytes = 7'340'032'000LL;
    model.isPaused = false;
    return model;
}

// The row as SQLite would give it back, with one column replaced or removed.
DownloadTaskMap rowWith(const QString &key, const QVariant &value, bool remove = false) {
    DownloadTaskMap row = sampleRecord().toMap();
    // The row is an ordered list of pairs, so the column is found by a linear search. A key that
    // matches nothing leaves the row unchanged, and a case using it would then test the plain
    // sample.
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (row[i].first == key) {
            if (remove)
                row.removeAt(i);
            else
                row[i].second = value;
            // Leaving at once matters after a removal, because the later pairs have moved down by
            // one index.
            break;
        }
    }
    return row;
}

} // namespace

TEST(DownloadTaskModel, ToMapHasTheColumnsInOrderWithIntegerFlags) {
    DownloadTaskModel model = sampleRecord();
    const DownloadTaskMap map = model.toMap();

    QStringList keys;
    for (const auto &[key, value] : map)
        keys << key;
    EXPECT_EQ(keys, (QStringList{"url", "filePath", "fileName", "isMovie", "posterURL", "bytesDownloaded",
                                 "totalBytes", "isPaused"}));

    EXPECT_EQ(map[0].second.typeId(), QMetaType::QString);
    EXPECT_EQ(map[1].second.toString(), model.filePath);
    // The type is checked apart from the value because a bool variant would also convert to 1
    // through toLongLong.
    EXPECT_EQ(map[3].second.typeId(), QMetaType::LongLong);
    EXPECT_EQ(map[3].second.toLongLong(), 1);
    EXPECT_EQ(map[5].second.typeId(), QMetaType::LongLong);
    EXPECT_EQ(map[5].second.toLongLong(), 5'000'000'000LL);
    EXPECT_EQ(map[7].second.toLongLong(), 0);

    model.isMovie = false;
    model.isPaused = true;
    EXPECT_EQ(model.toMap()[3].second.toLongLong(), 0);
    EXPECT_EQ(model.toMap()[7].second.toLongLong(), 1);

    // The two round trips carry opposite flags: here isMovie is false and isPaused true, in the
    // sample the reverse. A reader that swapped the flags or fixed one of them would fail.
    EXPECT_EQ(DownloadTaskModel::fromMap(model.toMap()), model);
    EXPECT_EQ(DownloadTaskModel::fromMap(sampleRecord().toMap()), sampleRecord());
}

TEST(DownloadTaskModel, FlagsAreTrueOnlyForTheInteger1) {
    struct Case {
        const char *name;
        QVariant stored;
        bool remove;
        bool expected;
    };
    // The stored type counts as well as the value: text "1" and real 1.0 would both convert to 1,
    // yet they read as false. A null or absent flag also reads as false and does not throw, unlike
    // the columns in the next test.
    const Case cases[] = {
        {"integer 1", QVariant(qint64(1)), false, true},
        {"int 1", QVariant(int(1)), false, true},
        {"integer 0", QVariant(qint64(0)), false, false},
        {"integer 2", QVariant(qint64(2)), false, false},
        {"integer -1", QVariant(qint64(-1)), false, false},
        {"text 1", QVariant(QStringLiteral("1")), false, false},
        {"real 1.0", QVariant(1.0), false, false},
        {"null", QVariant(), false, false},
        {"missing", QVariant(), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The sample has isMovie true and isPaused false, so the false cases show that isMovie was
        // really read from the row, and the true cases show the same for isPaused.
        EXPECT_EQ(DownloadTaskModel::fromMap(rowWith("isMovie", c.stored, c.remove)).isMovie, c.expected);
        EXPECT_EQ(DownloadTaskModel::fromMap(rowWith("isPaused", c.stored, c.remove)).isPaused, c.expected);
    }
}

TEST(DownloadTaskModel, FromMapRejectsARowOfTheWrongShape) {
    struct Case {
        const char *column;
        QVariant stored;
        bool remove;
        const char *expectedWords;
    };
    // An empty QVariant is used in two ways: kept in the row it stands for a NULL column, while
    // with remove set the column is gone and the message must say "missing". The largest
    // qulonglong, 2^64 - 1, is an integer variant but does not fit in a qint64, so it must be
    // refused rather than wrapped to -1.
    const Case cases[] = {
        {"url", QVariant(qint64(42)), false, "must be a string"},
        {"filePath", QVariant(), true, "missing"},
        {"fileName", QVariant(), false, "NULL"},
        {"posterURL", QVariant(QByteArray("\x89PNG")), false, "blob"},
        {"bytesDownloaded", QVariant(QStringLiteral("100")), false, "the text \"100\""},
        {"bytesDownloaded", QVariant(), true, "missing"},
        {"totalBytes", QVariant(1.0), false, "real number"},
        {"totalBytes", QVariant(std::numeric_limits<qulonglong>::max()), false, "must be an integer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " / " + c.expectedWords);
        try {
            DownloadTaskModel::fromMap(rowWith(c.column, c.stored, c.remove));
            // Reached only when fromMap returns normally; without it a row that was wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const DownloadTaskFormatError &error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains(QStringLiteral("\"%1\"").arg(c.column))) << error.what();
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.expectedWords))) << error.what();
        }
    }
}

TEST(DownloadTaskModel, LoadsAsPausedWhenPausedOrWhenTheFileIsFinished) {
    struct Case {
        bool isPaused;
        qint64 bytesDownloaded;
        qint64 totalBytes;
        bool expected;
    };
    // Equal counts mean finished only for a real size: 1500 of 1500 loads as paused, but 0 of 0
    // does not, although those counts are equal too.
    const Case cases[] = {
        {false, 0, 0, false},                                  // added, never sized: queued again
        {false, 1500, 1500, true},                             // finished
        {true, 1500, 1500, true},  {true, 100, 1500, true},    // paused by the user
        {false, 100, 1500, false},                             // interrupted: queued again
        {false, 0, 1500, false},   {false, 1600, 1500, false}, // only equality counts
    };
    for (const Case &c : cases) {
        DownloadTaskModel model = sampleRecord();
        model.isPaused = c.isPaused;
        model.bytesDownloaded = c.bytesDownloaded;
        model.totalBytes = c.totalBytes;
        EXPECT_EQ(loadsAsPaused(model), c.expected)
            << "paused " << c.isPaused << ", " << c.bytesDownloaded << " of " << c.totalBytes;
    }
}
