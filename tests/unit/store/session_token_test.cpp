/*
 * Checks how session tokens are protected in the store and where the key that protects them is
 * kept. Tokens go in through the helper and are then looked at from three sides: through the
 * helper, through the store, and as raw bytes in the files. The key comes from the Secret Service
 * or from a key file, and the tests steer that choice with environment variables and a timeout
 * that belong to the whole process, so they put them back before asserting. A token that cannot be
 * recovered has to read as absent, leaving the other entries usable.
 */
#include "core/store/jwt_local_storage.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/store_exception.h"
#include "core/store/store_keys.h"
#include "store_fixture.h"

#include <QDirIterator>
#include <QLocalServer>
#include <QProcess>

#include <sys/stat.h>

#include <utility>

using namespace storetest;
using testsupport::await;

namespace {

// The same value is saved as both access and refresh token, so one search for its bytes finds a
// leak of either.
const QString kToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.tarnix-session-7f3a9c.sig");

// The mask keeps the permission bits and drops the file type. On failure the result is 0xFFFF,
// which is larger than 07777 and so can never equal an expected mode.
unsigned modeOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 07777;
}

// Files under `folder` whose bytes contain `needle`.
QStringList filesContaining(const QString &folder, const QByteArray &needle) {
    QStringList hits;
    // Hidden and system entries are included, since a plain listing would pass over dot files and
    // a leak there would go unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (readFile(path).contains(needle))
            hits << path;
    }
    return hits;
}

// Adds a token helper beside the fixture's store. Both work on the same entries, so a test can
// write through one and check through the other.
class SessionTokenTest : public StoreTest {
protected:
    JwtTokenHelper helper;
};

} // namespace

TEST_F(SessionTokenTest, TokensAreNeverWrittenInClear) {
    await(helper.saveNewJwtTokens(kToken, kToken));
    await(store.save(StoreKeys::userID, 125));
    EXPECT_EQ(await(helper.getAccessToken()), kToken);
    // Reading through the store also returns the plain token; the protection shows only in the
    // file.
    EXPECT_EQ(await(store.read(StoreKeys::refreshTokenKey)), kToken.toStdString());
    ASSERT_TRUE(LocalStorageCore::flush());

    const Json entries = fileEntries();
    for (const char *key : {StoreKeys::accessTokenKey, StoreKeys::refreshTokenKey}) {
        const std::string stored = entries.value(key, std::string());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: protected entries begin with "tx1:", while the user ID below stays ordinary JSON
        // text.
        EXPECT_EQ(stored.rfind("tx1:", 0), 0u) << key;
    }
    EXPECT_EQ(entries.value(StoreKeys::userID, std::string()), "125");
    EXPECT_TRUE(QFile::exists(StoreKeyVault::keyFilePath()));
    // The store, the key file and everything else this process wrote.
    EXPECT_EQ(filesContaining(testsupport::scratchDir(), kToken.toUtf8()), QStringList());

    reopen(); // the key comes back from the key file
    EXPECT_TRUE(await(helper.existJwtToken()));
    EXPECT_EQ(await(helper.getAccessToken()), kToken);
}

TEST_F(SessionTokenTest, StoreAndKeyFilesAreOwnerOnlyEvenWithAnOpenUmask) {
    // A umask of 0 removes no bits, so the modes checked below come from the store itself. With a
    // mask of 022, for example, a file created as 0666 would end up as 0644 and hide part of the
    // difference.
    const mode_t previous = ::umask(0);
    await(helper.saveNewJwtTokens(kToken, kToken));
    await(store.save(StoreKeys::userID, 1));
    ASSERT_TRUE(LocalStorageCore::flush());
    await(store.save(StoreKeys::userID, 2)); // a second write replaces the file
    ASSERT_TRUE(LocalStorageCore::flush());
    ::umask(previous);

    EXPECT_EQ(modeOf(storePath()), 0600u);
    EXPECT_EQ(modeOf(StoreKeyVault::keyFilePath()), 0600u);
    // Folders the store created on the way.
    for (const QString &folder : {root + "/config", QFileInfo(storePath()).absolutePath(), root + "/data",
                                  QFileInfo(StoreKeyVault::keyFilePath()).absolutePath()})
        EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
    EXPECT_EQ(QFileInfo(StoreKeyVault::keyFilePath()).size(), 32);
}

TEST_F(SessionTokenTest, TokenThatCannotBeUnprotectedReadsAsAbsent) {
    // Produce a valid protected entry and key file first.
    await(helper.saveNewJwtTokens(kToken, kToken));
    await(store.save(StoreKeys::userID, 125));
    ASSERT_TRUE(LocalStorageCore::flush());
    const std::string valid = fileEntries().value(StoreKeys::accessTokenKey, std::string());
    ASSERT_FALSE(valid.empty());
    std::string tampered = valid;
    // Replaces the middle character with A, or with B if it already is A, so the text always
    // changes yet stays within the base64 alphabet. The entry is therefore refused for its content
    // and not for its form.
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';

    // "other key" must stay last: it replaces the key file, and the cases before it rely on the
    // original key. Its entry is the untouched one, so only the key makes it unreadable.
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"damaged box", tampered},
        {"stored in clear by an older program", "\"" + kToken.toStdString() + "\""},
        {"not base64", "tx1:@@@@"},
        {"too short", "tx1:AAAA"},
        {"other key", valid},
    };
    for (const auto &[name, stored] : cases) {
        SCOPED_TRACE(name);
        if (std::string(name) == "other key") {
            // Same entry, but the key file now holds another key.
            QFile::remove(StoreKeyVault::keyFilePath());
            // The replacement has the full 32 bytes, so it is accepted as a key and the failure
            // comes from the mismatch, not from a damaged key file.
            writeFile(StoreKeyVault::keyFilePath(), QByteArray(32, 'k'));
        }
        // Only the access token's entry is swapped. The others stay as written, which lets the
        // user ID check show that one bad entry does not spoil the rest.
        Json entries = fileEntries();
        entries[StoreKeys::accessTokenKey] = stored;
        writeFile(storePath(), QByteArray::fromStdString(entries.dump()));
        reopen();

        WarningCapture warnings;
        EXPECT_TRUE(await(store.read(StoreKeys::accessTokenKey)).is_null());
        EXPECT_FALSE(await(store.exist(StoreKeys::accessTokenKey)));
        EXPECT_FALSE(await(helper.existJwtToken()));
        EXPECT_EQ(await(helper.getAccessToken()), QString());
        EXPECT_EQ(await(store.read(StoreKeys::userID)), 125); // the rest of the store is intact
        // Failed reads may log something, but no line may contain the token.
        for (const QString &line : warnings.lines())
            EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
    }
}

TEST_F(SessionTokenTest, ClearJwtTokensLeavesEveryOtherKey) {
    await(store.save(StoreKeys::appURL, "https://api.example/win/3/"));
    await(store.save(StoreKeys::userID, 125));
    await(store.save(StoreKeys::downloadPath, "/home/u/Downloads"));
    await(store.save(StoreKeys::inAppDownload, true));
    await(helper.saveNewJwtTokens("a", "r"));
    EXPECT_TRUE(await(helper.existJwtToken()));

    await(helper.clearJwtTokens());
    // Flushed and reopened so that the checks look at what reached the file, not only at memory.
    ASSERT_TRUE(LocalStorageCore::flush());
    reopen();
    EXPECT_FALSE(await(helper.existJwtToken()));
    EXPECT_FALSE(await(store.exist(StoreKeys::refreshTokenKey)));
    EXPECT_EQ(await(store.read(StoreKeys::appURL)), "https://api.example/win/3/");
    EXPECT_EQ(await(store.read(StoreKeys::userID)), 125);
    EXPECT_EQ(await(store.read(StoreKeys::downloadPath)), "/home/u/Downloads");
    EXPECT_EQ(await(store.read(StoreKeys::inAppDownload)), true);
}

TEST_F(SessionTokenTest, AnEmptyTokenCountsAsSignedIn) {
    EXPECT_FALSE(await(helper.existJwtToken()));
    await(helper.saveNewJwtTokens("", ""));
    // Being signed in depends on the entry being present and not on its length, and this still
    // holds after the reload below.
    EXPECT_TRUE(await(helper.existJwtToken()));
    EXPECT_TRUE(await(store.exist(StoreKeys::refreshTokenKey)));
    ASSERT_TRUE(LocalStorageCore::flush());
    reopen();
    EXPECT_TRUE(await(helper.existJwtToken()));
    const QString token = await(helper.getAccessToken());
    // The null check matters because a null QString compares equal to an empty one. Here the
    // stored text must come back as empty but not null.
    EXPECT_TRUE(token.isEmpty() && !token.isNull());
}

TEST_F(SessionTokenTest, TheLastRequestedChangeWinsWhileTheKeyIsLoading) {
    // In a new process the first token save waits for the key; changes asked
    // for meanwhile must not be overwritten by it.
    auto first = store.save(StoreKeys::accessTokenKey, "first");
    auto second = store.save(StoreKeys::accessTokenKey, "second");
    auto refresh = store.save(StoreKeys::refreshTokenKey, "r");
    // Confirms that the save really is pending; otherwise the changes that follow would not
    // overlap with it.
    EXPECT_FALSE(first.isReady());
    // The removal is requested after the refresh token's save and finishes while that save may
    // still be waiting. When the save completes later it must not bring the entry back.
    await(store.remove(StoreKeys::refreshTokenKey));
    await(std::move(first));
    await(std::move(second));
    await(std::move(refresh));
    EXPECT_EQ(await(store.read(StoreKeys::accessTokenKey)), "second");
    EXPECT_FALSE(await(store.exist(StoreKeys::refreshTokenKey)));
}

TEST_F(SessionTokenTest, ASilentSecretServiceFallsBackToTheKeyFile) {
    // A bus that accepts connections and never answers, as during a stuck activation.
    QLocalServer silentBus;
    const QString socket = root + "-bus";
    ASSERT_TRUE(silentBus.listen(socket));
    const QByteArray previousBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).toUtf8());
    qunsetenv("TARNIX_NO_SECRET_SERVICE");
    // Shortened to 300 ms so the test need not sit through the 3000 ms that is put back
    // afterwards.
    StoreKeyVault::instance().setSecretServiceTimeout(std::chrono::milliseconds(300));

    WarningCapture warnings;
    await(helper.saveNewJwtTokens(kToken, kToken));

    // The process-wide settings are restored before the first assertion, because a failing ASSERT
    // returns from the test at once and would leave them changed for later tests.
    StoreKeyVault::instance().setSecretServiceTimeout(std::chrono::milliseconds(3000));
    qputenv("TARNIX_NO_SECRET_SERVICE", "1");
    qputenv("DBUS_SESSION_BUS_ADDRESS", previousBus);
    // qgetenv() returns an empty array for an unset variable too, so an empty previous value is
    // turned back into an unset one.
    if (previousBus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");

    EXPECT_TRUE(QFile::exists(StoreKeyVault::keyFilePath()));
    EXPECT_EQ(await(helper.getAccessToken()), kToken);
    ASSERT_FALSE(warnings.lines().isEmpty());
    EXPECT_TRUE(warnings.lines().first().startsWith("Secret Service unavailable"))
        << warnings.lines().first().toStdString();
}

namespace {

// A private session bus with a running, unlocked Secret Service
// (gnome-keyring) whose files live under `home`.
class PrivateSecretService {
public:
    // Starts the bus, reads its address, starts the keyring on that bus and waits for the service
    // to appear. If a process fails to start or the bus prints no address, the constructor returns
    // early with m_ready still false, so callers must check ready() first.
    explicit PrivateSecretService(const QString &home) {
        // With --nofork the daemon stays a direct child that the destructor can kill. It prints
        // its address to descriptor 1, standard output, where the line is read below.
        m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!m_bus.waitForStarted() || !testsupport::waitUntil([&] { return m_bus.canReadLine(); }))
            return;
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();

        // These variables reach only the child processes. The test process keeps its own
        // environment until the test changes it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
        env.insert("HOME", home);
        env.insert("XDG_DATA_HOME", home + "/data");
        env.insert("XDG_RUNTIME_DIR", home + "/run");
        QDir().mkpath(home + "/run");
        m_keyring.setProcessEnvironment(env);
        m_keyring.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
        if (!m_keyring.waitForStarted())
            return;
        m_keyring.write("login-password"); // creates and unlocks the login collection
        // Closing standard input marks the end of the password for the daemon.
        m_keyring.closeWriteChannel();
        // A started process has not necessarily registered its service yet, so the bus is asked
        // repeatedly whether the name has an owner.
        m_ready = testsupport::waitUntil([&] {
            QProcess ask;
            ask.setProcessEnvironment(env);
            ask.start("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                                    "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"});
            return ask.waitForFinished() && ask.readAllStandardOutput().contains("true");
        });
    }
    ~PrivateSecretService() {
        // The keyring goes first because it is a client of the bus. Waiting after each kill lets
        // the process end before its QProcess is destroyed.
        for (QProcess *p : {&m_keyring, &m_bus}) {
            p->kill();
            p->waitForFinished();
        }
    }
    PrivateSecretService(const PrivateSecretService &) = delete;
    PrivateSecretService &operator=(const PrivateSecretService &) = delete;

    bool ready() const { return m_ready; }
    QString address() const { return m_address; }

private:
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    bool m_ready = false;
};

} // namespace

TEST_F(SessionTokenTest, TheKeyLivesInTheSecretServiceWhenOneAnswers) {
    for (const char *tool : {"dbus-daemon", "gnome-keyring-daemon", "dbus-send"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    // GLib keeps one session bus connection per process, and this bus is gone
    // after the first run.
    static bool ranInThisProcess = false;
    // std::exchange returns the old flag and sets it in one step: the first run sees false and
    // continues, and a repeated run in the same process sees true and skips. A skip for a missing
    // tool happens earlier and leaves the flag unset.
    if (std::exchange(ranInThisProcess, true))
        GTEST_SKIP() << "the private session bus can be used once per process";
    PrivateSecretService service(root + "/keyring-home");
    ASSERT_TRUE(service.ready());

    const QByteArray previousBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", service.address().toUtf8());
    qunsetenv("TARNIX_NO_SECRET_SERVICE");
    // Generous: only a bound on a service that is known to be up.
    StoreKeyVault::instance().setSecretServiceTimeout(std::chrono::milliseconds(20000));

    WarningCapture warnings;
    await(helper.saveNewJwtTokens(kToken, kToken));
    ASSERT_TRUE(LocalStorageCore::flush());
    reopen(); // a new process finds the key in the Secret Service again
    // Read while the private bus is still configured, since the key has to be fetched again after
    // reopening. The result is compared once the environment has been restored.
    const QString back = await(helper.getAccessToken());

    StoreKeyVault::instance().setSecretServiceTimeout(std::chrono::milliseconds(3000));
    qputenv("TARNIX_NO_SECRET_SERVICE", "1");
    qputenv("DBUS_SESSION_BUS_ADDRESS", previousBus);
    if (previousBus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");

    EXPECT_EQ(back, kToken);
    // The token would also come back through the key file, so the missing file and the absence of
    // warnings are what show that the Secret Service held the key.
    EXPECT_FALSE(QFile::exists(StoreKeyVault::keyFilePath())) << "fell back to the key file";
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join('\n').toStdString();
    EXPECT_EQ(filesContaining(testsupport::scratchDir(), kToken.toUtf8()), QStringList());
}

TEST_F(SessionTokenTest, WithoutAKeyTokensAreRefusedUntilOneCanBeMade) {
    writeFile(root + "/data", "not a folder"); // the key file cannot be created
    {
        WarningCapture warnings;
        EXPECT_THROW(std::rethrow_exception(errorOf(helper.saveNewJwtTokens(kToken, kToken))),
                     StoreException);
        // The refused save leaves nothing behind in memory either, so the user does not appear
        // signed in.
        EXPECT_FALSE(await(helper.existJwtToken()));
        ASSERT_FALSE(warnings.lines().isEmpty());
        EXPECT_TRUE(warnings.lines().first().startsWith("Store key file"))
            << warnings.lines().first().toStdString();
    }
    // With the obstacle gone the same call succeeds without a reopen, so the earlier failure must
    // not be remembered.
    QFile::remove(root + "/data");
    await(helper.saveNewJwtTokens(kToken, kToken)); // the next use tries again
    EXPECT_EQ(await(helper.getAccessToken()), kToken);
}

TEST_F(SessionTokenTest, DamagedKeyFileIsKeptAsideAndReplaced) {
    await(helper.saveNewJwtTokens(kToken, kToken));
    ASSERT_TRUE(LocalStorageCore::flush());
    QFile::remove(StoreKeyVault::keyFilePath());
    // Five bytes instead of 32, so the file cannot be a key, unlike a wrong key of the right
    // length.
    writeFile(StoreKeyVault::keyFilePath(), "short");
    reopen();

    WarningCapture warnings;
    // This lookup needs the key, so it is what leads to the bad file being set aside and a new key
    // being made. The old entry was protected with the lost key and reads as absent.
    EXPECT_FALSE(await(helper.existJwtToken())); // signed out, not garbage
    const QDir folder = QFileInfo(StoreKeyVault::keyFilePath()).absoluteDir();
    const QStringList aside = folder.entryList({"store.key.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(folder.filePath(aside.first())), "short");
    EXPECT_EQ(QFileInfo(StoreKeyVault::keyFilePath()).size(), 32);
    ASSERT_FALSE(warnings.lines().isEmpty());
    EXPECT_TRUE(warnings.lines().first().startsWith("Store key file"))
        << warnings.lines().first().toStdString();

    await(helper.saveNewJwtTokens("next", "next"));
    // Reopening shows that the replacement key was stored properly, because the new token has to
    // be recovered with it.
    reopen();
    EXPECT_EQ(await(helper.getAccessToken()), "next");
}
