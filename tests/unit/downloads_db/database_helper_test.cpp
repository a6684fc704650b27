/*
 * Runs DatabaseHelper against real SQLite files and checks what ends up on disk as well as what
 * its tasks return. The fixture points the shared helper at a scratch file, and the tests await
 * its tasks or deliberately leave them pending to check ordering. A second connection through the
 * plain C API inspects the same file, plants odd rows or holds locks, so results don't rest on the
 * helper's own word. Calling resetForTesting again stands in for a restart or a process exit.
 * Failures are compared by message text, together with the number of warnings logged.
 */
#include "core/downloads/database_exception.h"
#include "core/downloads/database_helper.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <exception>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The table definition as SQLite keeps it in sqlite_master (SQLite drops the
// "IF NOT EXISTS" of the statement that ran).
const char *const storedSchema = "CREATE TABLE downloads (url TEXT PRIMARY KEY,\n"
                                 "filePath TEXT NOT NULL,\n"
                                 "fileName TEXT NOT NULL,\n"
                                 "isMovie INTEGER NOT NULL,\n"
                                 "posterURL TEXT NOT NULL,\n"
                                 "bytesDownloaded INTEGER NOT NULL,\n"
                                 "totalBytes INTEGER NOT NULL,\n"
                                 "isPaused INTEGER NOT NULL)";

using Texts = std::vector<std::string>;

// A second, independent connection to the same file, through the plain C API.
class RawConnection {
public:
    explicit RawConnection(const QString &path) {
        // sqlite3_open takes the file name as UTF-8. EXPECT is used because the ASSERT macros
        // return from the function, which a constructor does not allow.
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &_db), SQLITE_OK);
    }
    ~RawConnection() { close(); }
    void close() {
        // Clearing the handle lets a test close early, for instance to give up a lock, and still
        // run the destructor: sqlite3_close does nothing for a null handle.
        sqlite3_close(_db);
        _db = nullptr;
    }
    void exec(const char *sql) {
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(_db, sql, nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
        // SQLite allocates the message, so SQLite's own function has to free it. It stays null
        // after a success, which sqlite3_free accepts.
        sqlite3_free(error);
    }
    // Every value of the first column of the query's rows, as text.
    Texts column(const char *sql) {
        Texts values;
        sqlite3_stmt *stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(_db);
        // The text pointer is valid only until the next step or the finalize, so each value is
        // copied into a string at once.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            values.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        // An unfinished statement would make sqlite3_close refuse to close the connection, and it
        // could also keep a read transaction open on the file under test.
        sqlite3_finalize(stmt);
        return values;
    }

private:
    sqlite3 *_db = nullptr;
};

DownloadTaskModel record(const QString &url, qint64 done = 0, qint64 total = 0) {
    DownloadTaskModel model;
    model.url = url;
    model.fileName = url.section('/', -1);
    model.filePath = QStringLiteral("/tmp/downloads/") + model.fileName;
    model.isMovie = false;
    model.posterURL = QStringLiteral("https://img.example.test/poster.jpg");
    model.bytesDownloaded = done;
    model.totalBytes = total;
    return model;
}

using testsupport::await;

// The message of the DatabaseException the task ends with; empty when it
// completes (any other failure escapes to the test).
template <typename T> QString failureOf(QCoro::Task<T> &&task) {
    try {
        // The task is moved in because awaiting consumes it. Its exception comes out of await, so
        // the catch below covers failures from the helper's work as well.
        await(std::move(task));
    } catch (const DatabaseException &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// Counts the diagnostic lines written while it lives.
class WarningCounter {
public:
    WarningCounter() {
        // The count is shared by all instances, so it starts over here. Two counters must not be
        // alive at the same time.
        _count = 0;
        _previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                // Only the helper's own warnings count, recognised by their prefix. Other messages
                // are not passed on to the previous handler while the counter lives.
                if (type == QtWarningMsg && text.startsWith(QStringLiteral("DatabaseHelper:")))
                    ++_count;
            });
    }
    ~WarningCounter() { qInstallMessageHandler(_previous); }
    int count() const { return _count; }

private:
    // Qt takes a plain function pointer as message handler, so the lambda cannot capture an object
    // and the count has to be static. It is atomic because a message may be logged from another
    // thread.
    static inline std::atomic<int> _count{0};
    QtMessageHandler _previous;
};

QByteArray readAll(const QString &path) {
    QFile file(path);
    // A file that cannot be opened is recorded as a test failure and reads as empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class DatabaseHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the folder, so tests do not share a database.
        _folder = testsupport::scratchDir() + "/db-" + QString::fromUtf8(info->name());
        // Clears what an earlier run left behind. The folder is not made again here: the helper
        // creates it on its first open, and tests that write the file themselves call mkpath
        // first.
        QDir(_folder).removeRecursively();
        _path = _folder + "/downloads.db";
        // Short busy time-out: the locked cases need not wait 5 seconds.
        DatabaseHelper::resetForTesting(_path, std::chrono::milliseconds(50));
    }
    // Leaves the shared helper off this test's scratch file, so the next test does not begin with
    // its connection or queue.
    void TearDown() override { DatabaseHelper::resetForTesting(); }

    // Looked up at each use, so a test can call resetForTesting halfway through and simply go on
    // with db().
    DatabaseHelper &db() { return DatabaseHelper::instance(); }

    QString _folder;
    QString _path;
};

} // namespace

TEST_F(DatabaseHelperTest, FreshInstallCreatesTheFileWithTheTableAndVersion1) {
    DatabaseHelper::resetForTesting(); // the real location, under the test's own data folder
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/downloads.db";
    ASSERT_EQ(db().databasePath(), expected);
    // Asking for the path must not create anything yet. The file appears with the first operation,
    // which the read below provides.
    ASSERT_FALSE(QFile::exists(expected));

    EXPECT_TRUE(await(db().getAllTasks()).isEmpty());
    ASSERT_TRUE(QFile::exists(expected));

    RawConnection raw(expected);
    EXPECT_EQ(raw.column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (Texts{"download_details", "downloads"}));
    // The stored text is compared character by character, line breaks included, so even a change
    // of layout in the helper's statement shows up here.
    EXPECT_EQ(raw.column("SELECT sql FROM sqlite_master WHERE name = 'downloads'"), Texts{storedSchema});
    EXPECT_EQ(raw.column("PRAGMA user_version"), Texts{"1"});
    // Write-ahead logging is recorded in the file itself, which is why a separate connection sees
    // it.
    EXPECT_EQ(raw.column("PRAGMA journal_mode"), Texts{"wal"});
}

TEST_F(DatabaseHelperTest, ReopeningAnExistingFileKeepsItsRows) {
    await(db().insertTask(record("https://a.test/1.mkv", 10, 20)));
    DatabaseHelper::resetForTesting(_path); // as at the next start of the program
    const QList<DownloadTaskModel> tasks = await(db().getAllTasks());
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0], record("https://a.test/1.mkv", 10, 20));
    // The temporary connection closes at the end of this statement, so it cannot hold up later
    // work on the file.
    EXPECT_EQ(RawConnection(_path).column("PRAGMA user_version"), Texts{"1"});
}

TEST_F(DatabaseHelperTest, RecordsRoundTripAndASecondInsertOfTheSameUrlReplacesTheRow) {
    DownloadTaskModel first = record("https://a.test/Film.mkv", 0, 0);
    first.isMovie = true;
    first.fileName = QStringLiteral("فیلم\u200Cها.mkv"); // with a zero-width non-joiner
    first.filePath = QStringLiteral("/home/u/") + first.fileName;
    await(db().insertTask(first));
    await(db().insertTask(record("https://a.test/other.mkv")));
    // Rows come back in the order they were inserted.
    EXPECT_EQ(await(db().getAllTasks()),
              (QList<DownloadTaskModel>{first, record("https://a.test/other.mkv")}));

    DownloadTaskModel newer = first;
    // Both sizes are past 4,294,967,295, the largest unsigned 32-bit value, so a narrower column
    // binding or read would change them.
    newer.bytesDownloaded = 6'000'000'000LL;
    newer.totalBytes = 8'000'000'000LL;
    newer.isPaused = true;
    newer.posterURL = QStringLiteral("https://img.example.test/2.jpg");
    await(db().insertTask(newer));

    const QList<DownloadTaskModel> tasks = await(db().getAllTasks());
    // Still two rows: the address is the primary key, so the insert replaced the old row. Only
    // membership is checked below, because a replaced row need not keep its place in the list.
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_TRUE(tasks.contains(newer));
    EXPECT_FALSE(tasks.contains(first));
}

TEST_F(DatabaseHelperTest, UpdateRewritesTheRowOfItsUrlAndNeverCreatesOne) {
    await(db().insertTask(record("https://a.test/1.mkv")));
    await(db().insertTask(record("https://a.test/2.mkv")));

    DownloadTaskModel progressed = record("https://a.test/1.mkv", 4096, 8192);
    progressed.isPaused = true;
    progressed.filePath = QStringLiteral("/elsewhere/1.mkv");
    await(db().updateTask(progressed));
    // No row has this address. The update must complete without an error and without adding one,
    // otherwise a late progress report could bring back a deleted download.
    await(db().updateTask(record("https://a.test/gone.mkv", 1, 2)));

    // The updated row keeps its place in front of the second one.
    EXPECT_EQ(await(db().getAllTasks()),
              (QList<DownloadTaskModel>{progressed, record("https://a.test/2.mkv")}));
}

TEST_F(DatabaseHelperTest, WritesIssuedWithoutWaitingApplyInTheOrderIssued) {
    // Opens the database first, so the writes below test ordering alone and not the start-up path.
    await(db().initializeDatabase());
    // As the queue does: progress updates, a delete and a fresh insert of the
    // same address, none of them awaited.
    std::vector<QCoro::Task<void>> writes;
    for (qint64 done = 1; done <= 50; ++done)
        writes.push_back(db().updateTask(record("https://a.test/1.mkv", done, 100)));
    // The 50 updates before this had no row to change. This insert starts the record at 0 of 0,
    // and the 30 updates after it bring it to 30 of 60 before the delete.
    writes.push_back(db().insertTask(record("https://a.test/1.mkv", 0, 0)));
    for (qint64 done = 1; done <= 30; ++done)
        writes.push_back(db().updateTask(record("https://a.test/1.mkv", done, 60)));
    writes.push_back(db().deleteTask(QStringLiteral("https://a.test/1.mkv")));
    writes.push_back(db().updateTask(record("https://a.test/1.mkv", 59, 60))); // row gone: no effect
    // From here only the second address is left: 0 of 0, then 7 of 9, then 8 of 9. Swapping the
    // last two updates would leave 7, and a delete that ran too early would leave the first
    // address in the table.
    writes.push_back(db().insertTask(record("https://a.test/2.mkv", 0, 0)));
    writes.push_back(db().updateTask(record("https://a.test/2.mkv", 7, 9)));
    writes.push_back(db().updateTask(record("https://a.test/2.mkv", 8, 9)));

    // The read is issued last and takes its turn behind the writes, so it sees their combined
    // result although none of them has been awaited.
    EXPECT_EQ(await(db().getAllTasks()), QList<DownloadTaskModel>{record("https://a.test/2.mkv", 8, 9)});
    for (QCoro::Task<void> &write : writes)
        await(std::move(write)); // every caller completes
}

TEST_F(DatabaseHelperTest, DeleteRemovesOneRowAndDeleteAllEmptiesTheTable) {
    for (const char *url : {"https://a.test/1.mkv", "https://a.test/2.mkv", "https://a.test/3.mkv"})
        await(db().insertTask(record(url)));

    await(db().deleteTask(QStringLiteral("https://a.test/2.mkv")));
    // Deleting an unknown address is not an error and leaves the other rows alone.
    await(db().deleteTask(QStringLiteral("https://a.test/not-there.mkv")));
    EXPECT_EQ(await(db().getAllTasks()),
              (QList<DownloadTaskModel>{record("https://a.test/1.mkv"), record("https://a.test/3.mkv")}));

    await(db().deleteAllTasks());
    EXPECT_TRUE(await(db().getAllTasks()).isEmpty());
    EXPECT_EQ(RawConnection(_path).column("SELECT count(*) FROM sqlite_master WHERE type = 'table'"),
              Texts{"2"}); // the tables stay
}

TEST_F(DatabaseHelperTest, ValuesAreBoundAsParametersNotPastedIntoSql) {
    // The record's name is cut after the last slash, so fileName and filePath carry the quote and
    // the DROP text too, not just the address.
    const DownloadTaskModel tricky = record("https://a.test/x.mkv?q=');DROP TABLE downloads;--", 1, 3);
    await(db().insertTask(tricky));
    await(db().updateTask(tricky));
    // Pasted into the statement, this text would make the condition true for every row. As a bound
    // value it is just an address that no row has.
    await(db().deleteTask(QStringLiteral("' OR 1=1 --")));
    EXPECT_EQ(await(db().getAllTasks()), QList<DownloadTaskModel>{tricky});
}

TEST_F(DatabaseHelperTest, StoredFlagsAndCountsLoadAsTheQueueExpects) {
    // Creates the tables, which the hand-written inserts below rely on.
    await(db().initializeDatabase());
    RawConnection raw(_path);
    // Written by hand: a stored isMovie of 2, a record added but never sized,
    // a finished one whose stored flag still says running, an interrupted one.
    raw.exec("INSERT INTO downloads VALUES ('u2', '/d/a', 'a', 2, 'p', 5, 10, 0)");
    raw.exec("INSERT INTO downloads VALUES ('unsized', '/d/b', 'b', 1, 'p', 0, 0, 0)");
    raw.exec("INSERT INTO downloads VALUES ('done', '/d/c', 'c', 1, 'p', 700, 700, 0)");
    raw.exec("INSERT INTO downloads VALUES ('half', '/d/d', 'd', 0, 'p', 350, 700, 0)");

    const QList<DownloadTaskModel> tasks = await(db().getAllTasks());
    ASSERT_EQ(tasks.size(), 4);
    // Only a stored 1 counts as a movie; the hand-written 2 reads as false.
    EXPECT_FALSE(tasks[0].isMovie);
    EXPECT_TRUE(tasks[1].isMovie);
    // All four rows store the paused flag as 0, so the answers come from the byte counts. 700 of
    // 700 is finished and loads as paused, while 5 of 10 and 350 of 700 do not. 0 of 0 is equal as
    // well, but a size of zero means unknown, not finished.
    EXPECT_FALSE(loadsAsPaused(tasks[0]));
    EXPECT_FALSE(loadsAsPaused(tasks[1]));
    EXPECT_TRUE(loadsAsPaused(tasks[2]));
    EXPECT_FALSE(loadsAsPaused(tasks[3]));
}

TEST_F(DatabaseHelperTest, ADamagedRowFailsTheWholeReadAndKeepsTheRows) {
    await(db().insertTask(record("https://a.test/good.mkv", 1, 2)));
    RawConnection raw(_path);
    // INTEGER affinity keeps a text that is not a number as text.
    raw.exec("INSERT INTO downloads VALUES ('bad', '/d/b', 'b', 0, 'p', 'lots', 10, 0)");

    // Starts counting only now, so the set-up above cannot add to the number.
    WarningCounter warnings;
    // One unreadable value fails the whole read. A shortened list would look complete to the
    // caller, so the error names the operation and the column instead.
    const QString message = failureOf(db().getAllTasks());
    EXPECT_TRUE(message.startsWith(QStringLiteral("getAllTasks failed: "))) << qPrintable(message);
    EXPECT_TRUE(message.contains(QStringLiteral("\"bytesDownloaded\""))) << qPrintable(message);
    EXPECT_EQ(warnings.count(), 1);
    // Read through the other connection: the failed load has neither deleted the bad row nor
    // replaced the file.
    EXPECT_EQ(raw.column("SELECT url FROM downloads ORDER BY rowid"),
              (Texts{"https://a.test/good.mkv", "bad"}));
}

TEST_F(DatabaseHelperTest, OperationsIssuedBeforeTheStartupOpenFinishedShareItsConnection) {
    // As at start-up: the open is started and not waited for, and the first
    // operations arrive while it may still be running.
    QCoro::Task<void> opening = db().initializeDatabase();
    QCoro::Task<void> inserting = db().insertTask(record("https://a.test/early.mkv", 0, 0));
    QCoro::Task<QList<DownloadTaskModel>> reading = db().getAllTasks();

    // The last task is awaited first on purpose: the earlier ones must make progress without
    // anybody waiting for them. The result also shows that the insert ran before the read.
    EXPECT_EQ(await(std::move(reading)), QList<DownloadTaskModel>{record("https://a.test/early.mkv")});
    await(std::move(inserting));
    await(std::move(opening));
    // Three operations arrived around one open, and the file was opened once. A second connection
    // would break the order between them.
    EXPECT_EQ(db().openCountForTesting(), 1);

    // A first operation without any start-up open opens the file itself.
    DatabaseHelper::resetForTesting(_path, std::chrono::milliseconds(50));
    // The file still holds the early row from above, so this delete has to open the existing
    // database and then take effect in it, as the empty list at the end confirms.
    await(db().deleteTask(QStringLiteral("https://a.test/early.mkv")));
    // Asking for the open after an operation has already done it must not open the file again.
    await(db().initializeDatabase());
    EXPECT_EQ(db().openCountForTesting(), 1);
    EXPECT_TRUE(await(db().getAllTasks()).isEmpty());
}

TEST_F(DatabaseHelperTest, ACorruptFileIsMovedAsideUnchangedAndAFreshListBegins) {
    QDir().mkpath(_folder);
    QByteArray garbage(64 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char &byte : garbage)
        byte = char(generator.bounded(256));
    {
        // The inner block closes the file, and so flushes the bytes, before the helper opens it.
        QFile file(_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }

    await(db().initializeDatabase());
    const QString aside = db().movedAsidePath();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_TRUE(QFileInfo(aside).fileName().startsWith(QStringLiteral("downloads.db.damaged-"))) << qPrintable(aside);
    // The damaged file stays in the same folder, where the user can find it and a rename is enough
    // to move it.
    EXPECT_EQ(QFileInfo(aside).absolutePath(), QFileInfo(_path).absolutePath());
    // Nothing of the damaged file is lost or rewritten.
    EXPECT_EQ(readAll(aside), garbage);

    // The fresh database works.
    await(db().insertTask(record("https://a.test/1.mkv")));
    const QList<DownloadTaskModel> rows = await(db().getAllTasks());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().url, QStringLiteral("https://a.test/1.mkv"));
    // Moving the damaged file away and starting a fresh one counts as a single open for the
    // callers.
    EXPECT_EQ(db().openCountForTesting(), 1);
}

TEST_F(DatabaseHelperTest, SideDataTravelsWithItsRowAcrossRestartsAndGoesWithIt) {
    DownloadTaskModel first = record("https://a.test/1.mkv", 10, 20);
    // The quotes are part of an ETag's value, so they have to survive storage unchanged.
    first.side = {QStringLiteral("\"e1\""), QStringLiteral("Mon, 01 Dec 2025 10:00:00 GMT"), 20,
                  QStringLiteral("a.test/1.mkv")};
    await(db().insertTask(first));
    first.bytesDownloaded = 15;
    first.side.etag = QStringLiteral("\"e2\"");
    // The update must write the side data along with the row. Otherwise the restart below would
    // pair 15 bytes with the old tag "e1".
    await(db().updateTask(first));
    await(db().insertTask(record("https://a.test/2.mkv")));
    // An update of a row that is gone writes no side data either.
    DownloadTaskModel gone = record("https://a.test/gone.mkv");
    gone.side.etag = QStringLiteral("\"x\"");
    await(db().updateTask(gone));

    DatabaseHelper::resetForTesting(_path); // as at the next start of the program
    const QList<DownloadTaskModel> tasks = await(db().getAllTasks());
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0], first);
    // A record saved without side data reads back as the default value, not as a leftover of its
    // neighbour.
    EXPECT_EQ(tasks[1].side, DownloadSideData{});
    RawConnection raw(_path);
    // The second record has a details row although its side data is empty, and the address that
    // was only updated has none.
    EXPECT_EQ(raw.column("SELECT url FROM download_details ORDER BY url"),
              (Texts{"https://a.test/1.mkv", "https://a.test/2.mkv"}));

    await(db().deleteTask(QStringLiteral("https://a.test/1.mkv")));
    // The details must go with their row, or a later download of the same address would pick up
    // the old tag.
    EXPECT_EQ(raw.column("SELECT url FROM download_details"), Texts{"https://a.test/2.mkv"});
    await(db().deleteAllTasks());
    EXPECT_TRUE(raw.column("SELECT url FROM download_details").empty());
}

TEST_F(DatabaseHelperTest, AFileDamagedPastItsFirstPageOrOfAnotherShapeIsMovedAside) {
    struct Case {
        const char *name;
        const char *sql;
        bool damageAfterFirstPage;
    };
    // The first case has the right columns and version, so only its content can give it away. In
    // the other two the file is sound SQLite but the columns differ, once with a version that
    // claims to match and once with version 0.
    const Case cases[] = {
        {"damaged past the first page",
         "CREATE TABLE downloads (url TEXT PRIMARY KEY, filePath TEXT NOT NULL, fileName TEXT NOT NULL, "
         "isMovie INTEGER NOT NULL, posterURL TEXT NOT NULL, bytesDownloaded INTEGER NOT NULL, "
         "totalBytes INTEGER NOT NULL, isPaused INTEGER NOT NULL); PRAGMA user_version = 1;",
         true},
        {"another table shape, version 1",
         "CREATE TABLE downloads (url TEXT PRIMARY KEY, name TEXT); PRAGMA user_version = 1;", false},
        {"another table shape, version 0",
         "CREATE TABLE downloads (id INTEGER PRIMARY KEY, link TEXT, done INTEGER);", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The helper has to let go of the previous case's file before its folder is removed.
        DatabaseHelper::resetForTesting(_path, std::chrono::milliseconds(50));
        QDir(_folder).removeRecursively();
        QDir().mkpath(_folder);
        {
            RawConnection raw(_path);
            raw.exec(c.sql);
            if (c.damageAfterFirstPage) {
                // One transaction around the 300 inserts avoids a separate commit to disk for each
                // row.
                raw.exec("BEGIN");
                for (int i = 0; i < 300; ++i) {
                    // The padding makes each row over 200 bytes, so 300 rows take more than 60,000
                    // bytes and spread the table over many pages.
                    const std::string insert = "INSERT INTO downloads VALUES ('https://a.test/" +
                                               std::to_string(i) + "', '/d/f', 'f', 1, '" +
                                               std::string(200, 'p') + "', 1, 2, 0)";
                    raw.exec(insert.c_str());
                }
                raw.exec("COMMIT");
            }
        }
        if (c.damageAfterFirstPage) {
            QFile file(_path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // Makes sure the overwrite below lands inside existing pages and does not merely
            // lengthen the file: it ends at byte 28,672, and 8 × 4096 is 32,768.
            ASSERT_GT(file.size(), 8 * 4096);
            // With pages of 4096 bytes this overwrites the fourth to the seventh. The first page,
            // with the header and the table definitions, stays intact, so the file still opens as
            // a database and only a look at its content finds the damage.
            file.seek(3 * 4096);
            file.write(QByteArray(4 * 4096, '\x5a'));
        }
        // Taken after the damage and with the raw connection closed, so these are exactly the
        // bytes the helper finds.
        const QByteArray before = readAll(_path);

        await(db().initializeDatabase());
        const QString aside = db().movedAsidePath();
        ASSERT_FALSE(aside.isEmpty());
        // The copy set aside must match byte for byte, so whatever can still be recovered from it
        // is kept.
        EXPECT_EQ(readAll(aside), before);
        // New downloads work again.
        await(db().insertTask(record("https://a.test/new.mkv")));
        const QList<DownloadTaskModel> rows = await(db().getAllTasks());
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().url, QStringLiteral("https://a.test/new.mkv"));
        DatabaseHelper::resetForTesting(_path, std::chrono::milliseconds(50));
    }
}

TEST_F(DatabaseHelperTest, AFileLockedByAnotherProgramFailsClearlyUntilTheLockIsGone) {
    // Another program holds the file exclusively before we ever opened it.
    QDir().mkpath(_folder);
    // This connection creates the file, but SQLite does not create folders, hence the mkpath
    // before it.
    RawConnection other(_path);
    other.exec("PRAGMA locking_mode=EXCLUSIVE");
    other.exec("BEGIN EXCLUSIVE");
    // A real change inside the transaction, so the other program has something to commit and the
    // file is truly in use.
    other.exec("CREATE TABLE theirs (a)");

    WarningCounter warnings;
    // A locked file is not a damaged one: the open must fail with SQLite's own reason and leave
    // the file where it is.
    const QString opening = failureOf(db().initializeDatabase());
    EXPECT_TRUE(opening.startsWith(QStringLiteral("initializeDatabase failed: database is locked")))
        << qPrintable(opening);
    EXPECT_EQ(warnings.count(), 1);

    other.exec("COMMIT");
    other.close(); // an exclusive locking mode keeps the lock until the connection closes
    // No new initializeDatabase call is needed: the failed open is not remembered, and the next
    // operation tries again by itself.
    await(db().insertTask(record("https://a.test/1.mkv")));
    EXPECT_EQ(await(db().getAllTasks()), QList<DownloadTaskModel>{record("https://a.test/1.mkv")});
}

TEST_F(DatabaseHelperTest, AWriteWhileAnotherConnectionHoldsTheWriteLockFailsAndLosesNothing) {
    await(db().insertTask(record("https://a.test/1.mkv", 1, 10)));

    RawConnection other(_path);
    // The first insert has already put the file into write-ahead-log mode, where an exclusive
    // transaction keeps out other writers but not readers.
    other.exec("BEGIN EXCLUSIVE");
    other.exec("INSERT INTO downloads VALUES ('theirs', '/d/t', 't', 0, 'p', 0, 0, 0)");

    WarningCounter warnings;
    // The update waits out the 50 ms busy time-out from SetUp and then fails, instead of being
    // dropped silently.
    const QString writing = failureOf(db().updateTask(record("https://a.test/1.mkv", 5, 10)));
    EXPECT_TRUE(writing.startsWith(QStringLiteral("updateTask failed: database is locked")))
        << qPrintable(writing);
    EXPECT_EQ(warnings.count(), 1);
    // Readers are not blocked by a writer in write-ahead-log mode.
    EXPECT_EQ(await(db().getAllTasks()), QList<DownloadTaskModel>{record("https://a.test/1.mkv", 1, 10)});

    other.exec("COMMIT");
    // The same update succeeds once the lock is gone, so the failure left no half-open transaction
    // behind on the helper's connection.
    await(db().updateTask(record("https://a.test/1.mkv", 5, 10)));
    // Two rows: the helper's own and "theirs", which the other connection has just committed.
    EXPECT_EQ(await(db().getAllTasks()).size(), 2);
    EXPECT_TRUE(await(db().getAllTasks()).contains(record("https://a.test/1.mkv", 5, 10)));
}

TEST_F(DatabaseHelperTest, ShuttingDownDoesNotWaitOnAnotherProgramsLock) {
    // A busy time-out far longer than the test's own time limit: only giving
    // up on shutdown lets this test finish.
    DatabaseHelper::resetForTesting(_path, std::chrono::hours(1));
    await(db().insertTask(record("https://a.test/1.mkv", 1, 10)));
    RawConnection other(_path);
    // Held until after the reset, so the update below cannot get through by luck.
    other.exec("BEGIN EXCLUSIVE");

    QCoro::Task<void> writing = db().updateTask(record("https://a.test/1.mkv", 2, 10));
    // The reset comes while the update is still pending. It has to cut the hour-long wait short,
    // not sit it out.
    DatabaseHelper::resetForTesting(_path, std::chrono::milliseconds(50)); // as at process exit
    // The task outlives the helper it was issued to and must still end, here with the lock as its
    // reason. A caller left waiting forever would hang the program's exit.
    const QString failure = failureOf(std::move(writing));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("updateTask failed: database is locked")))
        << qPrintable(failure);

    other.exec("ROLLBACK");
    // Still 1 of 10: the update that was given up reported a failure and wrote nothing.
    EXPECT_EQ(await(db().getAllTasks()), QList<DownloadTaskModel>{record("https://a.test/1.mkv", 1, 10)});
}
