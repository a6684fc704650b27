// The configuration chain over verified HTTPS, as the program walks it:
// first record -> second address -> second record -> archive -> mainAddress.
#include "devserver/dev_server_process.h"
#include "http_helper.h"

#include "build_settings.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <zip.h>

namespace {

// The suite shares one server, while http and trusted start fresh with each test's fixture object.
// walk() goes through the whole chain and the other helpers each do one step of it, so a test can
// also make a single step by itself.
class ConfigChainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new DevServerProcess;
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        // The server outlives the single test, so a fault left by a test that stopped early must
        // be cleared before the next walk.
        server->control("fault", {{"clear", true}});
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // The certificate goes into a copy of the default configuration. The process default stays
        // without it, which post() with withCa = false depends on.
        ssl.addCaCertificates(QSslCertificate::fromPath(server->caPath()));
        trusted = ssl;
    }

    HttpAnswer post(const QString &url, const QByteArray &body, const QByteArray &contentType,
                    bool withCa = true) {
        QNetworkRequest request{QUrl(url)};
        if (withCa)
            request.setSslConfiguration(trusted);
        if (!contentType.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return http.run("POST", request, body);
    }
    HttpAnswer get(const QString &url) {
        QNetworkRequest request{QUrl(url)};
        request.setSslConfiguration(trusted);
        return http.run("GET", request);
    }

    static QString decodeSecondAddress(const QString &description) {
        // Two rounds of base64url with a reversal between them. For example "a0dh" decodes to
        // "kGa", reversed "aGk", which decodes to "hi". Malformed text makes fromBase64 give an
        // empty result, as does a missing description, and walk() reports both as
        // "second-address".
        const QString once = QString::fromUtf8(QByteArray::fromBase64(
            description.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors));
        QString reversed = once;
        std::reverse(reversed.begin(), reversed.end());
        return QString::fromUtf8(QByteArray::fromBase64(
            reversed.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors));
    }

    // Opens the archive with the password; the first entry's text, or an error.
    static std::optional<QByteArray> firstEntry(const QByteArray &archive, const char *password,
                                                int *zipError) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/info2.zip";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size())
            return std::nullopt;
        // Closing flushes the buffered bytes. libzip opens the file by its path and must find the
        // whole archive there.
        file.close();
        int error = 0;
        // ZIP_CHECKCONS adds stricter consistency checks, so damage can already show here, as a
        // null archive with the reason in error.
        zip_t *zip = zip_open(path.toLocal8Bit().constData(), ZIP_CHECKCONS | ZIP_RDONLY, &error);
        *zipError = error;
        if (!zip)
            return std::nullopt;
        // Opening the entry below uses this password. A wrong one appears there or while reading,
        // so both branches keep libzip's code.
        zip_set_default_password(zip, password);
        std::optional<QByteArray> content;
        zip_stat_t st;
        if (zip_get_num_entries(zip, 0) > 0 && zip_stat_index(zip, 0, 0, &st) == 0) {
            zip_file_t *entry = zip_fopen_index(zip, 0, 0);
            if (entry) {
                QByteArray data(static_cast<qsizetype>(st.size), '\0');
                // zip_fread returns -1 on failure. A result other than the full size leaves
                // content empty, and the error is taken from the entry before zip_fclose frees it.
                const zip_int64_t got = zip_fread(entry, data.data(), st.size);
                if (got == static_cast<zip_int64_t>(st.size))
                    content = data;
                else
                    *zipError = zip_error_code_zip(zip_file_get_error(entry));
                zip_fclose(entry);
            } else {
                *zipError = zip_error_code_zip(zip_get_error(zip));
            }
        }
        zip_discard(zip);
        return content;
    }

    // Runs the chain; returns the step that failed ("" when it reached mainAddress).
    QString walk(QString *mainAddress, int *zipError = nullptr) {
        // firstEntry() writes through the pointer without a check, so callers that don't want the
        // code still need a place for it.
        int zipErrorLocal = 0;
        if (!zipError)
            zipError = &zipErrorLocal;
        const HttpAnswer first = post("https://" + server->configHost() + "/api.php/", {}, {});
        if (first.status != 200)
            return "first-status";
        const QJsonObject record = QJsonDocument::fromJson(first.body).object();
        // A JSON number is required: an id sent as text, or none at all, ends the walk here.
        if (!record.value("id").isDouble())
            return "first-types";
        const QString second = decodeSecondAddress(record.value("description").toString());
        if (second.isEmpty())
            return "second-address";
        const HttpAnswer secondAnswer = post(second, "api_key=" + QByteArray(BuildSettings::configApiKey),
                                             "application/x-www-form-urlencoded");
        if (secondAnswer.status != 200)
            return "second-status";
        // This step has no failure name of its own. A missing code decodes to an empty address,
        // and the walk then ends as "archive" when no entry can be read.
        const QString archiveAddress = QString::fromUtf8(QByteArray::fromBase64(
            QJsonDocument::fromJson(secondAnswer.body).object().value("code").toString().toLatin1(),
            QByteArray::Base64UrlEncoding));
        const HttpAnswer archive = get(archiveAddress); // fetched whatever its status
        // The status of the answer is not looked at, so an answer without a readable archive, such
        // as under the archive_status fault, is caught here.
        const auto entry = firstEntry(archive.body, BuildSettings::archivePassword, zipError);
        if (!entry)
            return "archive";
        const QJsonValue address = QJsonDocument::fromJson(*entry).object().value("mainAddress");
        if (!address.isString())
            return "main-address";
        *mainAddress = address.toString();
        return {};
    }

    static DevServerProcess *server;
    Http http;
    QSslConfiguration trusted;
};

DevServerProcess *ConfigChainTest::server = nullptr;

TEST_F(ConfigChainTest, WalksToTheMainAddressOverVerifiedTls) {
    QString mainAddress;
    ASSERT_EQ(walk(&mainAddress), QString());
    // One address was unpacked from the archive, the other is built from the port in the server's
    // READY line, so agreement shows that the whole chain carried it intact.
    EXPECT_EQ(mainAddress, server->mainAddress());
    // The API answers under the address the program derives from it.
    const HttpAnswer splash = http.get(mainAddress + "win" + "/3/" + "splash");
    EXPECT_EQ(splash.status, 200);
}

TEST_F(ConfigChainTest, FirstRecordCarriesReleaseFieldsWithTheirTypes) {
    const HttpAnswer first = post("https://" + server->configHost() + "/api.php/", {}, {});
    ASSERT_EQ(first.status, 200);
    const QJsonObject r = QJsonDocument::fromJson(first.body).object();
    EXPECT_TRUE(r.value("id").isDouble());
    EXPECT_TRUE(r.value("author").isObject());
    EXPECT_TRUE(r.value("author").toObject().value("id").isDouble());
    EXPECT_TRUE(r.value("author").toObject().value("site_admin").isBool());
    EXPECT_TRUE(r.value("draft").isBool());
    EXPECT_TRUE(r.value("prerelease").isBool());
    EXPECT_TRUE(QDateTime::fromString(r.value("created_at").toString(), Qt::ISODate).isValid());
    EXPECT_TRUE(QDateTime::fromString(r.value("published_at").toString(), Qt::ISODate).isValid());
    // Stops the test if assets is no array: toArray() would give an empty one, and first() must
    // not be called on that.
    ASSERT_TRUE(r.value("assets").isArray());
    const QJsonObject asset = r.value("assets").toArray().first().toObject();
    EXPECT_TRUE(asset.value("size").isDouble());
    EXPECT_TRUE(asset.value("uploader").isObject());
    EXPECT_TRUE(r.value("description").isString());
    // The field code belongs to the second record, where walk() reads the archive address from it.
    EXPECT_FALSE(r.contains("code"));
}

TEST_F(ConfigChainTest, SecondAddressRefusesAWrongKey) {
    const HttpAnswer first = post("https://" + server->configHost() + "/api.php/", {}, {});
    const QString second =
        decodeSecondAddress(QJsonDocument::fromJson(first.body).object().value("description").toString());
    EXPECT_EQ(post(second, "api_key=wrong", "application/x-www-form-urlencoded").status, 403);
    // A request with no key at all is refused just like one with a wrong key.
    EXPECT_EQ(post(second, {}, "application/x-www-form-urlencoded").status, 403);
}

TEST_F(ConfigChainTest, ClientWithoutTheCaFailsTheHandshake) {
    const HttpAnswer answer = post("https://" + server->configHost() + "/api.php/", {}, {}, false);
    EXPECT_EQ(answer.error, QNetworkReply::SslHandshakeFailedError);
    // No HTTP answer arrives when the handshake fails, so the status stays 0.
    EXPECT_EQ(answer.status, 0);
}

TEST_F(ConfigChainTest, EachChainFaultStopsTheWalkAtItsStep) {
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"first_status", "first-status"},     {"bad_record_types", "first-types"},
        {"no_description", "second-address"}, {"second_status", "second-status"},
        {"archive_status", "archive"},        {"wrong_password", "archive"},
        {"damaged_archive", "archive"},       {"missing_main_address", "main-address"},
    };
    for (const auto &[fault, step] : cases) {
        SCOPED_TRACE(fault);
        // Checks that the server took the fault, so that a mismatch below points to the walk and
        // not to a fault that was never set.
        ASSERT_EQ(server->control("fault", {{"chain", fault}}).value("stat").toString(), "ok");
        QString mainAddress;
        int zipError = 0;
        EXPECT_EQ(walk(&mainAddress, &zipError), QString(step));
        // Three faults end at the step "archive", so libzip's code is needed to tell a wrong
        // password from the others.
        if (QString(fault) == "wrong_password") {
            EXPECT_EQ(zipError, ZIP_ER_WRONGPASSWD);
        }
        if (QString(fault) == "damaged_archive") {
            EXPECT_NE(zipError, 0);
        }
        server->control("fault", {{"clear", true}});
    }
    QString mainAddress;
    // The chain works again after the last clear, so the faults leave nothing behind.
    EXPECT_EQ(walk(&mainAddress), QString());
}

} // namespace
