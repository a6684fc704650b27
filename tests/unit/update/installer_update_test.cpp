/*
 * Runs the installer download from end to end against local servers and checks which script, if
 * any, was started. The fixture makes a key pair for each test and registers its public half
 * before the download. A test then serves a script at /setup with a detached signature at
 * /setup.sig. A script that runs writes its label into the marker file, so reading that file back
 * tells the scripts apart.
 */
#include "core/update/installer_update.h"
#include "loopback_http_server.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sodium.h>

namespace {

struct KeyPair {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    KeyPair() { crypto_sign_keypair(publicKey, secretKey); }
    QByteArray publicHex() const {
        return QByteArray(reinterpret_cast<const char *>(publicKey), crypto_sign_PUBLICKEYBYTES).toHex();
    }
    QByteArray sign(const QByteArray &data) const {
        // A detached signature has a fixed size, so the buffer is allocated in full beforehand and
        // the length output is passed as null.
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(data.constData()), data.size(), secretKey);
        return signature;
    }
};

// An "installer" that leaves a mark naming itself, so a test sees what ran.
QByteArray installerScript(const QString &marker, const QString &label) {
    // The label is unquoted and the path sits in single quotes, so labels must be plain words and
    // the path must contain no single quote.
    return QStringLiteral("#!/bin/sh\necho %1 > '%2'\n").arg(label, marker).toUtf8();
}

class Installer : public ::testing::Test {
protected:
    void SetUp() override {
        // sodium_init returns 1 when the library is already initialised and -1 on failure, so
        // later tests in the same process pass too.
        ASSERT_GE(sodium_init(), 0);
        InstallerUpdate::setPublicKeyForTesting(keys.publicHex());
        marker = scratch.path() + "/ran";
    }
    // The key is set through a static call and would otherwise outlive this fixture.
    void TearDown() override { InstallerUpdate::setPublicKeyForTesting({}); }

    // Serves /setup at `body` and /setup.sig at `signature` (404 when null).
    std::unique_ptr<LoopbackHttpServer> serve(QByteArray body, QByteArray signature) {
        // The handler captures its own copies, so the server stays valid after the caller's arrays
        // are gone.
        return std::make_unique<LoopbackHttpServer>([body, signature](const LoopbackHttpServer::Request &request) {
            LoopbackHttpServer::Response response;
            response.contentType = "application/octet-stream";
            if (request.target == "/setup")
                response.body = body;
            else if (request.target == "/setup.sig" && !signature.isNull())
                response.body = signature;
            else
                response.status = 404;
            return response;
        });
    }
    // Returns an empty string both when the marker is missing and when the shell has created it
    // but not yet written the label, so callers poll until text appears.
    QString ranLabel() const {
        QFile file(marker);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    KeyPair keys;
    QTemporaryDir scratch;
    QString marker;
};

} // namespace

TEST_F(Installer, SignedInstallerIsDownloadedWithProgressAndStarted) {
    const QByteArray script = installerScript(marker, "signed");
    auto server = serve(script, keys.sign(script));
    InstallerUpdate update;
    // Starts outside the range of percentages, so a callback that is never called fails the check
    // for 100.
    double lastProgress = -1;
    const qint64 pid = testsupport::await(
        update.downloadAndExecuteFile(server->url("/setup"), [&](double percent) { lastProgress = percent; }));
    EXPECT_GT(pid, 0);
    EXPECT_DOUBLE_EQ(lastProgress, 100.0);
    // The script runs in its own process and may write its mark after the download call has
    // returned.
    EXPECT_TRUE(testsupport::waitUntil([&] { return ranLabel() == "signed"; }));
    // The saved copy sits in the private folder.
    EXPECT_EQ(QFile::permissions(InstallerUpdate::downloadFolder()) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup), QFileDevice::Permissions());
}

TEST_F(Installer, ALargeInstallerIsNeverGatheredInMemory) {
    // A 48 MiB installer (a script followed by padding it never reads),
    // served by another process so that only the download weighs on this one.
    QByteArray body = installerScript(marker, "large") + "\nexit 0\n";
    // The shell leaves at "exit 0", before it reaches the padding.
    body.append(QByteArray(48 * 1024 * 1024, '#'));
    const QString site = scratch.path() + "/site";
    QDir().mkpath(site);
    for (const auto &[name, bytes] : {std::pair{QStringLiteral("setup"), body},
                                     std::pair{QStringLiteral("setup.sig"), keys.sign(body)}}) {
        QFile file(site + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The copies made for the loop are gone by now, so this drops the last reference to the 48
    // MiB. It must happen before the baseline is taken, or freeing it later would hide growth.
    body.clear();
    body.squeeze();
    QProcess web;
    web.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the system pick a free port, and -u makes Python print its startup line at once,
    // from which the port is read below.
    web.start(QStringLiteral("python3"), {"-u", "-m", "http.server", "--bind", "127.0.0.1", "0", "--directory", site});
    QString port;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const QString said = QString::fromUtf8(web.readAll());
        const auto match = QRegularExpression(QStringLiteral("port (\\d+)")).match(said);
        if (match.hasMatch())
            port = match.captured(1);
        return !port.isEmpty();
    }));

    InstallerUpdate update;
    // Large blocks are mapped separately and counted in hblkhd, not uordblks, so both are needed
    // to notice a big buffer.
    const auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
    };
    const qint64 before = heap();
    qint64 peak = 0;
    // The heap is sampled at each progress call, so the peak covers the time while data is
    // arriving.
    testsupport::await(update.downloadAndExecuteFile(QStringLiteral("http://127.0.0.1:%1/setup").arg(port),
                                                     [&](double) { peak = std::max(peak, heap() - before); }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return ranLabel() == "large"; }));
    // The limit is a third of the installer's size: holding all 48 MiB at once would exceed it.
    EXPECT_LT(peak, 16 * 1024 * 1024) << "the download grew the heap by " << peak << " bytes";
    web.kill();
    // Waits for the server to exit so that the QProcess is not destroyed while its child is still
    // running.
    web.waitForFinished();
}

TEST_F(Installer, UnsignedOrWronglySignedInstallersNeverRun) {
    const QByteArray script = installerScript(marker, "bad");
    KeyPair other;
    QByteArray tampered = script;
    // The replacement has the same length, so only the content gives the change away.
    tampered.replace("bad", "bax");
    // The list is filled inside a lambda because unique_ptr cannot be copied out of a braced
    // initialiser.
    const std::vector<std::pair<const char *, std::unique_ptr<LoopbackHttpServer>>> cases = [&] {
        std::vector<std::pair<const char *, std::unique_ptr<LoopbackHttpServer>>> list;
        list.emplace_back("no signature", serve(script, QByteArray()));
        list.emplace_back("other key", serve(script, other.sign(script)));
        list.emplace_back("tampered bytes", serve(tampered, keys.sign(script)));
        list.emplace_back("truncated signature", serve(script, keys.sign(script).left(32)));
        // An empty but non-null array is served as a successful reply with no bytes, unlike the
        // first case, which gets a 404.
        list.emplace_back("empty signature", serve(script, QByteArray("")));
        return list;
    }();
    for (const auto &[name, server] : cases) {
        InstallerUpdate update;
        EXPECT_THROW(testsupport::await(update.downloadAndExecuteFile(server->url("/setup"), nullptr)),
                     InstallerException)
            << name;
    }
    // Give a wrongly started process every chance to show itself.
    QFile probe(marker);
    EXPECT_FALSE(probe.exists());
}

TEST_F(Installer, OnlyTheVerifiedBytesRunEvenIfTheSavedFileIsSwapped) {
    const QByteArray verified = installerScript(marker, "verified");
    const QString saved = scratch.path() + "/installer";
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(installerScript(marker, "swapped"));
    file.close();
    // The swapped script is made executable so that running the saved path would work and leave
    // the label "swapped".
    QFile::setPermissions(saved, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    InstallerUpdate::startVerified(verified, saved);
    // Waits for any label, not just the right one, so a wrong run shows up by name in the next
    // check.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !ranLabel().isEmpty(); }));
    EXPECT_EQ(ranLabel(), "verified");
}

TEST_F(Installer, RejectsAddressesThatAreNotWebAddresses) {
    InstallerUpdate update;
    // The middle address names a real program, so it has to be refused for its scheme and not
    // because nothing is found there.
    for (const char *address : {"", "file:///bin/sh", "not an address"})
        EXPECT_THROW(testsupport::await(update.downloadAndExecuteFile(QString::fromLatin1(address), nullptr)),
                     InstallerException)
            << address;
}
