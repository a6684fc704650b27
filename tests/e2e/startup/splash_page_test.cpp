/*
 * Runs the splash page inside a real RouteNavigator and follows where it leads: to the landing
 * route, to the failure page and back through retry, or to the update offer. The fixture registers
 * the pages, a test sets the service's answers before pushing Routes::splash, and then waits for a
 * route name or a visible dialog, since start-up runs asynchronously. The installer tests go on to
 * press the update button or call InstallerUpdate directly, and use a marker file as proof that
 * the installer really ran.
 */
#include "build_settings.h"
#include "core/update/installer_update.h"
#include "screen_test_helpers.h"
#include "startup_fixture.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/pages/error/no_internet_page.h"
#include "ui/pages/splash/splash_page.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class SplashPageTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // No builder is set here for Routes::noInternet; the fallback supplies the failure page
        // for routes that have none.
        RouteTable::setFallback([](const RouteSettings &) { return new NoInternetPage; });
        RouteTable::setBuilder(Routes::splash, [](const RouteSettings &) { return new SplashPage; });
        // A bare label takes the place of the landing shell, so these tests end at the navigation
        // itself.
        RouteTable::setBuilder(Routes::landingPage, [](const RouteSettings &) {
            return new QLabel(QStringLiteral("landing"));
        });
        navigator = std::make_unique<RouteNavigator>();
        navigator->resize(1366, 768);
        navigator->show();
    }
    void TearDown() override {
        navigator.reset();
        StartupTest::TearDown();
    }
    // Polls the name of the current route for up to 30 seconds and gives false on a timeout, so
    // callers assert on it before they touch the page.
    bool reaches(const QString &route) {
        return testsupport::waitUntil([&] { return navigator->currentName() == route; }, std::chrono::seconds(30));
    }
    std::unique_ptr<RouteNavigator> navigator;
};

} // namespace

TEST_F(SplashPageTest, StartsUpAndReplacesItselfWithTheLandingShell) {
    navigator->push(Routes::splash);
    testsupport::saveShot(navigator.get(), QStringLiteral("splash_page"));
    ASSERT_TRUE(reaches(Routes::landingPage));
    // A depth of 1 means the splash was replaced; a landing page pushed on top of it would give 2.
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(SplashPageTest, WithTheServiceDownRetryCyclesWithoutGrowingTheStack) {
    ApiRouteHelper::setConfigHostForTesting(QStringLiteral("127.0.0.1:1"));
    navigator->push(Routes::splash);
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(reaches(Routes::noInternet));
        auto *page = qobject_cast<NoInternetPage *>(navigator->currentScreen());
        ASSERT_TRUE(page);
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        // A retry that pushed a page instead of replacing one would read 2, 3 and 4 over the three
        // rounds.
        EXPECT_EQ(navigator->depth(), 1);
    }
    // Once the service answers again, retry leads on.
    ASSERT_TRUE(reaches(Routes::noInternet));
    // The service kept running all along; only the address was wrong, so putting it back is enough
    // for recovery.
    ApiRouteHelper::setConfigHostForTesting(server->configHost());
    QTest::mouseClick(qobject_cast<NoInternetPage *>(navigator->currentScreen())->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(reaches(Routes::landingPage));
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(SplashPageTest, ANewerVersionShowsTheUpdateOfferAndStaysOnTheSplash) {
    patchSplash({{"version", "16"}});
    navigator->push(Routes::splash);
    auto *splash = qobject_cast<SplashPage *>(navigator->currentScreen());
    ASSERT_TRUE(splash);
    // The offer does not exist until the service's answer has arrived, so the pointer is tested
    // before its visibility.
    ASSERT_TRUE(testsupport::waitUntil([&] { return splash->updateOffer() && splash->updateOffer()->isVisible(); },
                                       std::chrono::seconds(30)));
    EXPECT_EQ(splash->updateOffer()->text(), SplashPage::updateText);
    QStringList labels;
    for (QAbstractButton *button : splash->updateOffer()->buttons())
        labels << button->text();
    EXPECT_TRUE(labels.contains(SplashPage::quitLabel));
    EXPECT_TRUE(labels.contains(SplashPage::updateLabel));
    testsupport::saveShot(splash->updateOffer(), QStringLiteral("splash_update_offer"));
    EXPECT_EQ(navigator->currentName(), Routes::splash);
}

TEST_F(SplashPageTest, TheServicesInstallerRunsOnlyWhenItsSignatureVerifies) {
    QTemporaryDir scratch;
    // The installer learns this path from the environment it inherits, and the file's existence
    // tells that it ran.
    const QString marker = scratch.path() + "/installer-ran";
    qputenv("TARNIX_INSTALLER_MARKER", marker.toUtf8());
    InstallerUpdate update;
    const QString base = server->mainAddress() + QStringLiteral("installer/");
    // The badly signed installer goes first: with the marker still absent after it, the file found
    // later can only come from the good one.
    EXPECT_THROW(testsupport::await(update.downloadAndExecuteFile(base + "tarnix-setup-badsig.sh", nullptr)),
                 InstallerException);
    EXPECT_FALSE(QFile::exists(marker));
    testsupport::await(update.downloadAndExecuteFile(base + "tarnix-setup.sh", nullptr));
    EXPECT_TRUE(testsupport::waitUntil([&] { return QFile::exists(marker); }));
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    qunsetenv("TARNIX_INSTALLER_MARKER");
}

namespace {
// Opens the splash with an update offer for `installer` and presses "update".
SplashPage *pressUpdate(RouteNavigator *navigator) {
    navigator->push(Routes::splash);
    auto *splash = qobject_cast<SplashPage *>(navigator->currentScreen());
    // Gives null when the splash is not the current page or no offer shows within 30 seconds.
    // Callers must patch in a version above the build's beforehand, or the offer never comes.
    if (!splash || !testsupport::waitUntil([&] { return splash->updateOffer() && splash->updateOffer()->isVisible(); },
                                           std::chrono::seconds(30)))
        return nullptr;
    for (QAbstractButton *button : splash->updateOffer()->buttons())
        if (button->text() == SplashPage::updateLabel)
            QTest::mouseClick(button, Qt::LeftButton);
    return splash;
}
} // namespace

TEST_F(SplashPageTest, AnInstallerThatDoesNotVerifyIsSaidAndTheUpdateOfferedAgain) {
    int left = 0;
    // Counts the moment at which the program would leave for the installer, so the test process
    // itself keeps running.
    SplashPage::setInstallerStartedActionForTesting([&] { ++left; });
    // The version brings up the offer and dl_url names the installer that the update button
    // fetches.
    patchSplash({{"version", "16"}, {"dl_url", server->mainAddress() + QStringLiteral("installer/tarnix-setup-badsig.sh")}});
    SplashPage *splash = pressUpdate(navigator.get());
    ASSERT_TRUE(splash);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return testsupport::snackMessages(navigator.get()).contains(SplashPage::installFailedText);
    }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return splash->updateOffer() && splash->updateOffer()->isVisible(); }));
    EXPECT_EQ(left, 0);
    SplashPage::setInstallerStartedActionForTesting(nullptr);
}

TEST_F(SplashPageTest, OnceTheInstallerRunsTheProgramLeaves) {
    QTemporaryDir scratch;
    const QString marker = scratch.path() + "/installer-ran";
    qputenv("TARNIX_INSTALLER_MARKER", marker.toUtf8());
    int left = 0;
    SplashPage::setInstallerStartedActionForTesting([&] { ++left; });
    patchSplash({{"version", "16"}, {"dl_url", server->mainAddress() + QStringLiteral("installer/tarnix-setup.sh")}});
    ASSERT_TRUE(pressUpdate(navigator.get()));
    EXPECT_TRUE(testsupport::waitUntil([&] { return left == 1; })) << "the program leaves for the installer";
    // The marker gets a wait of its own, because the installer may write it before or after the
    // program's leaving is counted.
    EXPECT_TRUE(testsupport::waitUntil([&] { return QFile::exists(marker); }));
    SplashPage::setInstallerStartedActionForTesting(nullptr);
    qunsetenv("TARNIX_INSTALLER_MARKER");
}

// Operators make the archive with whatever tool they have; 7-Zip's AES-256
// (AE-2 entries) is the one an older reader refused with a CRC error.
TEST_F(SplashPageTest, StartsUpWithASevenZipAesArchive) {
    QTemporaryDir dir;
    QFile json(dir.path() + "/config.json");
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(QStringLiteral("{\"mainAddress\":\"%1\"}").arg(server->mainAddress()).toUtf8());
    // Closing writes out the buffered text, which 7z then reads from a separate process.
    json.close();
    QProcess sevenZip;
    sevenZip.setWorkingDirectory(dir.path());
    // The archive is locked with the password built into the program, which is the one start-up
    // has to open it with.
    sevenZip.start("7z", {"a", "-tzip", "-mem=AES256", "-p" + QString::fromUtf8(BuildSettings::archivePassword),
                          "info.zip", "config.json"});
    ASSERT_TRUE(sevenZip.waitForFinished(60000));
    ASSERT_EQ(sevenZip.exitCode(), 0) << sevenZip.readAllStandardError().toStdString();
    QFile zip(dir.path() + "/info.zip");
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    // The archive is binary and the control message is JSON, so it travels as base64 text.
    const QJsonObject answer =
        server->control(QStringLiteral("bootstrap_archive"), QJsonObject{{"base64", QString::fromLatin1(zip.readAll().toBase64())}});
    ASSERT_EQ(answer.value("stat").toString(), "ok");

    navigator->push(Routes::splash);
    ASSERT_TRUE(reaches(Routes::landingPage));
    // The store was empty at the start, so this address can only have come through the archive's
    // mainAddress.
    EXPECT_EQ(appUrl(), server->apiBaseUrl());
}
