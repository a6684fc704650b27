/*
 * Exercises the key-value store together with the file behind it. Values are saved and read back
 * from memory, then flush() pushes them to disk, the file is examined directly, and reopen() makes
 * the store load it again. Saves reach the disk later than memory, so a test must flush before it
 * looks at the file, and holding the writer lets a test observe the state in between. The
 * remaining tests put unwritable, leftover or damaged files in the store's place and check what is
 * kept, what is reported and that the store stays usable.
 */
#include "core/store/store_exception.h"
#include "core/store/store_file.h"
#include "core/store/store_keys.h"
#include "store_fixture.h"

#include <QCoro/QCoroTask>

using namespace storetest;
using testsupport::await;

namespace {

// Compares types where equality is not enough: nlohmann JSON treats the integer 1 and the float
// 1.0 as equal. Unsigned values also count as integers there, so the largest case below yields
// "integer" before and after the reload.
const char *kind(const Json &v) {
    if (v.is_null())
        return "null";
    if (v.is_boolean())
        return "boolean";
    if (v.is_number_integer())
        return "integer";
    if (v.is_number_float())
        return "float";
    if (v.is_string())
        return "text";
    if (v.is_array())
        return "array";
    return "object";
}

} // namespace

TEST_F(StoreTest, EveryJsonValueComesBackWithItsTypeAndIsStoredAsItsEncoding) {
    struct Case {
        const char *key;
        Json value;
        // Each entry in the file is a string that itself holds JSON text. The number 125 is stored
        // as 125, while the text "125" keeps its own quotes, which is how the two stay distinct
        // after a reload.
        std::string storedText;
    };
    // The edge cases include 18446744073709551615, the largest unsigned 64-bit value and beyond
    // the signed range, and an object with "z" before "a", which sorting the keys would reorder.
    const std::vector<Case> cases = {
        {StoreKeys::userID, 125, "125"},
        {"textDigits", "125", "\"125\""},
        {StoreKeys::appURL, "abc", "\"abc\""},
        {StoreKeys::inAppDownload, true, "true"},
        {"off", false, "false"},
        {"negative", -7, "-7"},
        {"huge", 18446744073709551615ull, "18446744073709551615"},
        {"float", 1.5, "1.5"},
        {StoreKeys::downloadPath, "/خانه/دانلود‌ها", "\"/خانه/دانلود‌ها\""},
        {"list", Json::array({1, "a", nullptr, false}), "[1,\"a\",null,false]"},
        {"ordered", Json::parse(R"({"z":1,"a":{"b":[2]}})"), R"({"z":1,"a":{"b":[2]}})"},
        {"nothing", nullptr, "null"},
    };
    for (const Case &c : cases)
        await(store.save(c.key, c.value));

    // Runs twice over the same cases, first on the values held in memory and then on those loaded
    // from the file, so both paths meet the same expectations.
    auto check = [&](const char *when) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(when) + " " + c.key);
            const Json back = await(store.read(c.key));
            EXPECT_EQ(back, c.value);
            EXPECT_STREQ(kind(back), kind(c.value));
            EXPECT_EQ(back.dump(), c.value.dump()); // key order of objects kept
            EXPECT_TRUE(await(store.exist(c.key)));
        }
    };
    check("in memory");

    ASSERT_TRUE(LocalStorageCore::flush());
    const Json entries = fileEntries();
    for (const Case &c : cases)
        EXPECT_EQ(entries.value(c.key, std::string("<missing>")), c.storedText) << c.key;

    reopen();
    check("after reopening");
    // An unknown key reads as null just like the saved "nothing" entry; only exist() tells the two
    // apart.
    EXPECT_TRUE(await(store.read("neverSaved")).is_null());
    EXPECT_FALSE(await(store.exist("neverSaved")));
}

TEST_F(StoreTest, ChangesAreVisibleAtOnceAndReachTheDiskLater) {
    // Stops the background writer, so the checks below see memory only and the file cannot appear
    // early.
    StoreBackend::instance().holdWritesForTests(true);
    await(store.save(StoreKeys::appURL, "https://api.example/win/3/"));
    await(store.save(StoreKeys::userID, 9));
    await(store.remove(StoreKeys::userID));

    EXPECT_EQ(await(store.read(StoreKeys::appURL)), "https://api.example/win/3/");
    EXPECT_FALSE(await(store.exist(StoreKeys::userID)));
    EXPECT_FALSE(QFile::exists(storePath())) << "written before the writer was released";

    ASSERT_TRUE(LocalStorageCore::flush()); // also releases the writer
    // The file holds the final state: the user ID was saved and then removed before a write could
    // happen, so it is absent.
    const Json entries = fileEntries();
    EXPECT_EQ(entries.value(StoreKeys::appURL, std::string()), "\"https://api.example/win/3/\"");
    EXPECT_FALSE(entries.contains(StoreKeys::userID));
}

TEST_F(StoreTest, ClearCompletesOnlyWhenTheEmptiedStoreIsOnDisk) {
    await(store.save(StoreKeys::appURL, "https://a/"));
    await(store.save(StoreKeys::userID, 3));
    await(store.save(StoreKeys::accessTokenKey, "tok"));
    ASSERT_TRUE(LocalStorageCore::flush());

    // The three entries are already on disk, so the write being held back is the one clear()
    // needs.
    StoreBackend::instance().holdWritesForTests(true);
    bool done = false;
    // Connected rather than awaited, because the task cannot finish while the writer is held and
    // awaiting it here would block the test.
    QCoro::connect(store.clear(), qApp, [&] { done = true; });
    for (const char *key : {StoreKeys::appURL, StoreKeys::userID, StoreKeys::accessTokenKey})
        EXPECT_FALSE(await(store.exist(key))) << key;
    // Gives a completion that came too early the chance to be delivered, so that `done` would show
    // it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(done) << "clear finished before its disk write";
    EXPECT_EQ(fileEntries().size(), 3u);

    StoreBackend::instance().holdWritesForTests(false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return done; }));
    EXPECT_EQ(fileEntries(), Json::object());
}

TEST_F(StoreTest, AFailedDiskWriteKeepsTheValueInMemoryAndFailsClear) {
    // The configuration "folder" is a file, so the store cannot be written.
    writeFile(root + "/config", "not a folder");
    WarningCapture warnings;
    // The save itself succeeds since it needs only memory. The failure appears in flush(), which
    // returns false, and in clear(), which promises an emptied file and so throws.
    await(store.save(StoreKeys::userID, 4));
    EXPECT_EQ(await(store.read(StoreKeys::userID)), 4);
    EXPECT_FALSE(LocalStorageCore::flush());
    EXPECT_THROW(std::rethrow_exception(errorOf(store.clear())), StoreException);
    ASSERT_FALSE(warnings.lines().isEmpty());
    EXPECT_TRUE(warnings.lines().first().startsWith("Local store could not be written"))
        << warnings.lines().first().toStdString();
}

TEST_F(StoreTest, AValueWithoutJsonFormIsRejectedAndNothingChanges) {
    await(store.save(StoreKeys::downloadPath, "/ok"));
    // The byte 0xff never occurs in valid UTF-8, so this string cannot be encoded as JSON. The
    // earlier "/ok" must survive, which means the rejection happens before the stored value is
    // replaced.
    EXPECT_THROW(
        std::rethrow_exception(errorOf(store.save(StoreKeys::downloadPath, std::string("bad \xff byte")))),
        StoreException);
    EXPECT_EQ(await(store.read(StoreKeys::downloadPath)), "/ok");
}

TEST_F(StoreTest, LeftoverOfAnInterruptedWriteIsIgnored) {
    await(store.save(StoreKeys::userID, 125));
    await(store.save(StoreKeys::appURL, "https://a/"));
    ASSERT_TRUE(LocalStorageCore::flush());
    // A crash between writing the temporary file and the rename.
    const QString leftover = StoreFile::tempPrefix(storePath()) + "Ab12Cd";
    // The truncated content carries a different user ID, 99, so reading 125 afterwards shows that
    // the leftover was not used. Reopening also deletes it, without a warning.
    writeFile(leftover, R"({"userID": "99", "appURL": "\"https://b)");

    WarningCapture warnings;
    reopen();
    EXPECT_EQ(await(store.read(StoreKeys::userID)), 125);
    EXPECT_EQ(await(store.read(StoreKeys::appURL)), "https://a/");
    EXPECT_TRUE(warnings.lines().isEmpty());
    EXPECT_FALSE(QFile::exists(leftover));
}

TEST_F(StoreTest, DamagedStoreFileStartsEmptyAndIsKeptAside) {
    // Each case fails at a different level: incomplete JSON, no content, a top level that is not
    // an object, an entry that is a number instead of text, text that is not JSON, and bytes that
    // are not UTF-8.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"half-written", R"({"userID": "125", "accessTokenKey": "plain-secret-XYZ", "appURL": "\"htt)"},
        {"empty file", ""},
        {"not an object", R"(["userID", "125"])"},
        {"entry not text", R"({"userID": 125})"},
        {"entry not JSON", R"({"userID": "12a"})"},
        {"invalid UTF-8", "{\"appURL\": \"\\\"\xff\\\"\"}"},
    };
    int n = 0;
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A folder of its own per case, so the search below finds just the file set aside by this
        // case.
        useFolders(root + "/case" + QString::number(n++));
        writeFile(storePath(), bytes);

        WarningCapture warnings;
        reopen();
        EXPECT_TRUE(await(store.read(StoreKeys::userID)).is_null());
        EXPECT_FALSE(await(store.exist(StoreKeys::appURL)));
        ASSERT_EQ(warnings.lines().size(), 1);
        EXPECT_TRUE(warnings.lines().first().startsWith("Local store "))
            << warnings.lines().first().toStdString();
        // The first case contains a token in its text, and the warning must not repeat file
        // contents.
        EXPECT_FALSE(warnings.lines().first().contains("plain-secret-XYZ"));

        const QDir folder = QFileInfo(storePath()).absoluteDir();
        const QStringList aside = folder.entryList({"store.json.corrupt-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        // The damaged file is kept byte for byte, and the warning names it so that it can be
        // found.
        EXPECT_EQ(readFile(folder.filePath(aside.first())), bytes);
        EXPECT_TRUE(warnings.lines().first().contains(aside.first()));

        // The store works again and leaves the kept file alone.
        await(store.save(StoreKeys::userID, 7));
        ASSERT_TRUE(LocalStorageCore::flush());
        reopen();
        EXPECT_EQ(await(store.read(StoreKeys::userID)), 7);
        EXPECT_EQ(readFile(folder.filePath(aside.first())), bytes);
    }
}

// Store files that once ended the program: each is refused with a reason.
TEST(StoreFileReader, FuzzerFindingsStayFixed) {
    const QDir folder(testsupport::sourceDir() + QStringLiteral("/tests/unit/store/regressions"));
    const QStringList files = folder.entryList(QDir::Files);
    // Without this check a missing or empty folder would let the loop run zero times and the test
    // pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QString problem;
        EXPECT_FALSE(StoreBackend::parseFile(file.readAll(), &problem)) << name.toStdString();
        EXPECT_FALSE(problem.isEmpty()) << name.toStdString();
    }
}
