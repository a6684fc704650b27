/*
 * Runs SplashServices against zip archives built on the spot, by libzip or by the zip and 7z
 * programs. Some tests serve an archive from a loopback HTTP server and let manageZip() download,
 * unpack and store the address; others give a file straight to readFirstEntry() and
 * mainAddressFrom(). Good archives must yield their address, and bad ones an empty result or a
 * ConfigException. The key-value store and the work folder are shared by the tests, so the fixture
 * clears both before each one. The zip and 7z programs must be installed.
 */
#include "build_settings.h"
#include "core/config/config_exception.h"
#include "core/config/splash_services.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "loopback_http_server.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

struct ZipEntry {
    QString name;
    QByteArray content;
};

// Builds an AES-encrypted archive with libzip (what the service ships).
QByteArray makeZip(const QList<ZipEntry> &entries, const QByteArray &password) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + "/a.zip");
    int error = 0;
    zip_t *archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_TRUE(archive);
    // libzip does not copy a buffer source and reads it only in zip_close(), so the bytes have to
    // live until then. If the vector grows, the QByteArrays move but their data stays where it is.
    std::vector<QByteArray> keep;
    for (const ZipEntry &entry : entries) {
        keep.push_back(entry.content);
        zip_source_t *source = zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0);
        EXPECT_EQ(zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, password.constData()), 0);
    }
    // The archive is written here, not while entries are being added, so the file may only be read
    // after this call.
    EXPECT_EQ(zip_close(archive), 0);
    QFile file(dir.path() + "/a.zip");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Runs a zip tool in a scratch folder holding "c.json" = `content` and
// returns the archive "a.zip" it wrote (empty when the tool failed).
QByteArray toolZip(const QString &program, QStringList arguments, const QByteArray &content) {
    QTemporaryDir dir;
    QFile json(dir.path() + "/c.json");
    if (!json.open(QIODevice::WriteOnly) || json.write(content) != content.size())
        return {};
    // Closing flushes the content to disk before the tool opens the file.
    json.close();
    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    tool.start(program, arguments);
    // Start failures, a run of over 60 seconds, crashes and nonzero exit codes all end here, with
    // the tool's own error text in the test's output.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << tool.readAllStandardError().toStdString();
        return {};
    }
    QFile zip(dir.path() + "/a.zip");
    return zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
}

// Each call overwrites the same in.zip, so a path returned earlier then shows the newer bytes. The
// file is closed on return, and it lasts only as long as `dir`.
QString writeTemp(const QTemporaryDir &dir, const QByteArray &bytes) {
    const QString path = dir.path() + "/in.zip";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The WinZip AES extra field (0x9901) of every header: vendor version at +4.
QList<qsizetype> aesExtraFields(const QByteArray &zip) {
    QList<qsizetype> at;
    // The pattern is the id 0x9901 and the length 7, both little-endian. Its size is passed
    // explicitly because it contains a zero byte, at which a plain string literal would end.
    for (qsizetype i = zip.indexOf(QByteArray("\x01\x99\x07\x00", 4)); i >= 0;
         i = zip.indexOf(QByteArray("\x01\x99\x07\x00", 4), i + 1))
        at << i;
    return at;
}

// The address is inserted without JSON escaping, so it must not contain quotes or backslashes.
QByteArray mainJson(const QString &address) { return QStringLiteral("{\"mainAddress\":\"%1\"}").arg(address).toUtf8(); }

const QByteArray kPassword = BuildSettings::archivePassword;

// Reads through a fresh LocalStorageCore, so it sees what was stored rather than what manageZip()
// returned. A value that is not text gives an empty string.
QString storedAppUrl() {
    const auto value = testsupport::await(LocalStorageCore().read(StoreKeys::appURL));
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

struct Served {
    LoopbackHttpServer::Response response;
};

} // namespace

// Gives each test an empty store and no work folder, so any address or file it finds was put there
// by that test.
class Archive : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::await(LocalStorageCore().clear());
        QDir(SplashServices::workFolder()).removeRecursively();
    }
    // Serves the same response to every request and waits for manageZip() to finish while the
    // server is still in scope. An empty optional means that no address was obtained.
    std::optional<QString> fetch(LoopbackHttpServer::Response response) {
        LoopbackHttpServer server([response](const LoopbackHttpServer::Request &) { return response; });
        return testsupport::await(SplashServices::manageZip(server.url("/bootstrap.zip")));
    }
    // The content type is application/zip whatever the body holds, even for the HTML error page,
    // so a case differs only in its status and bytes.
    static LoopbackHttpServer::Response zipResponse(const QByteArray &zip, int status = 200) {
        LoopbackHttpServer::Response response;
        response.status = status;
        response.body = zip;
        response.contentType = "application/zip";
        return response;
    }
};

TEST_F(Archive, StoresTheMainAddressWithWinAndThreeAppended) {
    // The suffix is appended as plain text with no slash put in between: a main address ending in
    // "/base" becomes "/basewin/3/".
    const std::vector<std::pair<QString, QString>> cases = {
        {"http://127.0.0.1:18080/", "http://127.0.0.1:18080/win/3/"},
        {"https://api.example/base", "https://api.example/basewin/3/"},
    };
    for (const auto &[main, appUrl] : cases) {
        const auto result = fetch(zipResponse(makeZip({{"config.json", mainJson(main)}}, kPassword)));
        ASSERT_TRUE(result.has_value());
        // The caller gets the main address unchanged; only the stored one has the suffix.
        EXPECT_EQ(*result, main);
        EXPECT_EQ(storedAppUrl(), appUrl);
    }
    // The work folder keeps both the downloaded archive and the unpacked entry after a successful
    // run.
    EXPECT_TRUE(QFile::exists(SplashServices::workFolder() + "/out/config.json"));
    EXPECT_TRUE(QFile::exists(SplashServices::workFolder() + "/info2.zip"));
}

TEST_F(Archive, ReadsTraditionallyEncryptedArchives) {
    QTemporaryDir dir;
    QFile json(dir.path() + "/c.json");
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(mainJson("http://h/"));
    json.close();
    QProcess zip;
    zip.setWorkingDirectory(dir.path());
    // The -P option makes zip use its traditional encryption rather than AES.
    zip.start("zip", {"-q", "-P", QString::fromUtf8(kPassword), "a.zip", "c.json"});
    ASSERT_TRUE(zip.waitForFinished());
    ASSERT_EQ(zip.exitCode(), 0);
    const auto entry = SplashServices::readFirstEntry(dir.path() + "/a.zip", kPassword);
    EXPECT_EQ(SplashServices::mainAddressFrom(entry.content), "http://h/");
    EXPECT_THROW(SplashServices::readFirstEntry(dir.path() + "/a.zip", "wrong"), ConfigException);
}

TEST_F(Archive, EveryBadArchiveGivesAnEmptyResultAndLeavesAppUrlAlone) {
    testsupport::await(LocalStorageCore().save(StoreKeys::appURL, "http://kept/win/3/"));
    const QByteArray good = makeZip({{"config.json", mainJson("http://new/")}}, kPassword);
    QByteArray damaged = good;
    // The first occurrence of the name is in the local header, at the front of the file, so 40
    // bytes further on lies past the 11-character name. XOR with a nonzero value always changes
    // the byte.
    damaged[damaged.indexOf("config.json") + 40] = char(damaged[damaged.indexOf("config.json") + 40] ^ 0x5a);
    // Where possible a case is wrong in one way only. In "entry too large" the 100 KiB of blanks
    // come before sound JSON, so only the size can be the reason to refuse it; "huge download" is
    // 1024 bytes over the archive limit.
    const std::vector<std::pair<const char *, LoopbackHttpServer::Response>> cases = {
        {"wrong password", zipResponse(makeZip({{"config.json", mainJson("http://new/")}}, "#qel5"))},
        {"damaged", zipResponse(damaged)},
        {"truncated", zipResponse(good.left(good.size() / 2))},
        // libzip writes no file for an archive without entries; this is the
        // end-of-directory record alone.
        {"empty archive", zipResponse(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'))},
        {"error page", zipResponse("<html>not found</html>", 404)},
        {"not JSON", zipResponse(makeZip({{"config.json", "{mainAddress"}}, kPassword))},
        {"no mainAddress", zipResponse(makeZip({{"config.json", "{\"main\":\"http://x/\"}"}}, kPassword))},
        {"mainAddress empty", zipResponse(makeZip({{"config.json", "{\"mainAddress\":\" \"}"}}, kPassword))},
        {"mainAddress not text", zipResponse(makeZip({{"config.json", "{\"mainAddress\":12}"}}, kPassword))},
        {"entry too large", zipResponse(makeZip({{"config.json", QByteArray(100 * 1024, ' ') + mainJson("http://x/")}}, kPassword))},
        {"huge download", zipResponse(QByteArray(SplashServices::maxArchiveBytes + 1024, 'z'))},
        {"dropped connection", [] { LoopbackHttpServer::Response r; r.closeAtOnce = true; return r; }()},
    };
    // The store is not reset between cases, so the kept address has to survive all of them in
    // turn.
    for (const auto &[name, response] : cases) {
        EXPECT_FALSE(fetch(response).has_value()) << name;
        EXPECT_EQ(storedAppUrl(), "http://kept/win/3/") << name;
    }
}

TEST_F(Archive, EntryNamesCannotEscapeTheOutFolder) {
    // Such names are not refused but cut down to their last part, whether a slash, a backslash or
    // a drive prefix comes before it. That is why the fetch must succeed and every name must end
    // up as out/escape.json.
    const QStringList hostile = {"../../escape.json", "/tmp/escape.json", "..\\..\\escape.json",
                                 "C:escape.json", "C:\\Windows\\escape.json", "a/../../escape.json"};
    for (const QString &name : hostile) {
        // Without this, files from the previous name would still be there and hide where the
        // current one was written.
        QDir(SplashServices::workFolder()).removeRecursively();
        const auto result = fetch(zipResponse(makeZip({{name, mainJson("http://h/")}}, kPassword)));
        ASSERT_TRUE(result.has_value()) << name.toStdString();
        // The only file written besides the archive is out/escape.json.
        QStringList written;
        // Searches the whole cache location, not just the work folder, so a file written beside
        // that folder shows up too.
        QDirIterator it(QStandardPaths::writableLocation(QStandardPaths::CacheLocation), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            written << QDir(SplashServices::workFolder()).relativeFilePath(it.next());
        // QDirIterator promises no order, so the names are sorted before they are compared.
        written.sort();
        EXPECT_EQ(written, (QStringList{"info2.zip", "out/escape.json"})) << name.toStdString();
    }
    // These names have no usable last part, so the result is empty rather than a guess.
    for (const char *unusable : {"..", ".", "a/..", "dir/"})
        EXPECT_TRUE(SplashServices::safeEntryName(QString::fromLatin1(unusable)).isEmpty()) << unusable;
}

// What the service's operators may make the archive with: Info-ZIP's zip and
// 7-Zip, traditional encryption with each method and AES of each strength.
// 7-Zip writes AES entries as AE-2 (CRC zero, the authentication code checked).
TEST_F(Archive, ReadsWhatCommonZipToolsWrite) {
    const QString password = QString::fromUtf8(kPassword);
    // Tens of kilobytes of varied words, so every method really compresses
    // with dynamic tables and long matches (and far over the 20 bytes from
    // which an AE-2 entry's zero CRC used to be rejected).
    QByteArray notes;
    // The fixed seed gives the same text on every run, and the unsigned arithmetic wraps in a
    // defined way. Words, digits and blanks need no escaping inside the JSON string.
    uint32_t seed = 7;
    const QList<QByteArray> words{"film", "serial", "dubbed", "caption", "season", "episode", "trailer", "quality"};
    // The text must stay well below the entry limit too: the test of bad archives has an entry
    // just over 100 KiB refused for its size.
    while (notes.size() < 40000) {
        seed = seed * 1103515245u + 12345u;
        notes += words[qsizetype((seed >> 16) % words.size())] + QByteArray::number((seed >> 8) % 97) + ' ';
    }
    const QByteArray content = "{\"mainAddress\":\"http://tool/\",\"notes\":\"" + notes + "\"}";
    QList<std::pair<QString, QByteArray>> archives;
    archives << std::pair{QStringLiteral("zip"), toolZip("zip", {"-q", "-P", password, "a.zip", "c.json"}, content)};
    for (const char *method : {"Copy", "Deflate", "Deflate64", "BZip2", "LZMA"})
        archives << std::pair{QStringLiteral("7z ZipCrypto %1").arg(method),
                              toolZip("7z", {"a", "-tzip", "-p" + password, "-mem=ZipCrypto",
                                             QStringLiteral("-mm=%1").arg(method), "a.zip", "c.json"}, content)};
    // Three strengths with two methods each make 6 archives, next to the 5 ZipCrypto ones, the one
    // from zip and the AE-1 one below.
    for (const char *strength : {"AES128", "AES192", "AES256"})
        for (const char *method : {"Copy", "Deflate"})
            archives << std::pair{QStringLiteral("7z %1 %2").arg(strength, method),
                                  toolZip("7z", {"a", "-tzip", "-p" + password, QStringLiteral("-mem=%1").arg(strength),
                                                 QStringLiteral("-mm=%1").arg(method), "a.zip", "c.json"}, content)};
    // AE-1 (WinZip's form for larger entries, CRC kept): libzip's AES archive
    // carries the real CRC, so marking its headers version 1 gives one.
    QByteArray ae1 = makeZip({{"c.json", content}}, kPassword);
    // A single entry has the field twice, in its local header and in the central directory. Both
    // must change, or the two headers would disagree about the version.
    ASSERT_EQ(aesExtraFields(ae1).size(), 2);
    for (qsizetype at : aesExtraFields(ae1))
        ae1[at + 4] = 1;
    archives << std::pair{QStringLiteral("AE-1"), ae1};

    QTemporaryDir dir;
    for (const auto &[name, bytes] : archives) {
        // An empty archive means that its tool failed, so the test stops here instead of blaming
        // the reader.
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
        const QString path = writeTemp(dir, bytes);
        try {
            const auto entry = SplashServices::readFirstEntry(path, kPassword);
            EXPECT_EQ(entry.name, "c.json") << name.toStdString();
            EXPECT_EQ(SplashServices::mainAddressFrom(entry.content), "http://tool/") << name.toStdString();
        } catch (const ConfigException &e) {
            ADD_FAILURE() << name.toStdString() << ": " << e.what();
        }
        // Each format must also notice a wrong password, not return garbage as content.
        EXPECT_THROW(SplashServices::readFirstEntry(path, "wrong"), ConfigException) << name.toStdString();
    }
}

// The authentication code (AE-2) and the CRC (AE-1) are checked, not skipped.
TEST_F(Archive, RefusesADamagedAesEntry) {
    // The JSON takes 30 bytes, and the 3000 blanks after it leave plenty of room for the changed
    // byte.
    const QByteArray content = mainJson("http://tool/") + QByteArray(3000, ' ');
    // Copy stores the entry uncompressed, so no decompressor can stumble over the changed byte:
    // the authentication code has to catch it.
    const QByteArray ae2 = toolZip("7z", {"a", "-tzip", "-p" + QString::fromUtf8(kPassword), "-mem=AES256", "-mm=Copy",
                                          "a.zip", "c.json"}, content);
    ASSERT_FALSE(ae2.isEmpty());
    // Local header (30) + name (6) + AES extra (11) + salt (16) + verifier (2):
    // past that lies the encrypted data.
    QByteArray damaged = ae2;
    // 30 + 6 + 11 + 16 + 2 = 65 is where the encrypted data starts, so byte 165 is 100 bytes into
    // it. Salt and password verifier stay intact, and the password is still accepted.
    const qsizetype data = 30 + 6 + 11 + 16 + 2 + 100;
    damaged[data] = char(damaged[data] ^ 0x01);
    QByteArray ae1 = makeZip({{"c.json", content}}, kPassword);
    for (qsizetype at : aesExtraFields(ae1))
        ae1[at + 4] = 1;
    QByteArray wrongCrc = ae1;
    // The CRC of the local header (offset 14) and of the central header (16).
    const qsizetype central = wrongCrc.indexOf(QByteArray("PK\x01\x02", 4));
    // A missing signature would give -1, and 0 is where the local header stands, so only a
    // positive offset can be the central header.
    ASSERT_GT(central, 0);
    // Both copies of the CRC get the same change, so the headers still agree with each other and
    // only the comparison with the content can fail.
    wrongCrc[14] = char(wrongCrc[14] ^ 0x01);
    wrongCrc[central + 16] = char(wrongCrc[central + 16] ^ 0x01);

    QTemporaryDir dir;
    for (const auto &[name, bytes] : {std::pair{"AE-2 data", damaged}, std::pair{"AE-1 CRC", wrongCrc}}) {
        const QString path = writeTemp(dir, bytes);
        try {
            SplashServices::readFirstEntry(path, kPassword);
            ADD_FAILURE() << name << " was read";
        } catch (const ConfigException &e) {
            // The start of the message is checked as well, since a ConfigException for another
            // reason, such as a wrong password, would not show that the damage was found.
            EXPECT_TRUE(std::string_view(e.what()).starts_with("The archive's first entry is damaged"))
                << name << ": " << e.what();
        }
    }
}

// Inputs the fuzzer once broke the reader with, replayed in every build: each
// is read or refused with ConfigException, never a crash, and no entry passes
// the cap. The archives were made with the fuzzing password.
TEST_F(Archive, FuzzerFindingsStayFixed) {
    const QDir folder(testsupport::sourceDir() + "/tests/unit/config/regressions");
    const QStringList files = folder.entryList(QDir::Files);
    // With a missing or empty folder the loop below would check nothing and still pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        // Both outcomes are allowed here, but any exception other than ConfigException leaves the
        // loop and fails the test.
        try {
            const auto entry = SplashServices::readFirstEntry(folder.filePath(name), "fuzz-password");
            EXPECT_LE(entry.content.size(), SplashServices::maxEntryBytes) << name.toStdString();
        } catch (const ConfigException &) {
        }
    }
    // The first finding is a sound Info-ZIP archive: traditional decryption
    // overflowed a signed product on its way to the right answer.
    const auto entry = SplashServices::readFirstEntry(folder.filePath("archive-zipcrypto-key-overflow.zip"), "fuzz-password");
    // The loop would also accept a refusal, so this archive is checked again for its actual
    // address.
    EXPECT_EQ(SplashServices::mainAddressFrom(entry.content), "https://api.example/");
}
