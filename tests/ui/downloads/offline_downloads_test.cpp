#include "ui/pages/downloads/offline_downloads_page.h"

#include "core/downloads/database_helper.h"
#include "core/downloads/download_manager.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "loopback_http_server.h"
#include "screen_test_helpers.h"
#include "test_support.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using testsupport::await;
using testsupport::snackMessages;
using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace {

class OfflineDownloadsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
        // Any screen stands for the screens around this one.
        for (const QString &name : {Routes::splash, Routes::noInternet})
            RouteTable::setBuilder(name, [name](const RouteSettings &) { return new QLabel(name); });
        RouteTable::setBuilder(Routes::offlineDownloads,
                               [](const RouteSettings &) { return new OfflineDownloadsPage; });
    }

    void SetUp() override {
        folder = std::make_unique<QTemporaryDir>(testsupport::scratchDir() + QStringLiteral("/offline-XXXXXX"));
        ASSERT_TRUE(folder->isValid());
        DatabaseHelper::resetForTesting(folder->filePath(QStringLiteral("downloads.db")));
        service = std::make_unique<LoopbackHttpServer>([](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Response{404, "{}"}; // any answer means it is there
        });
        // Port 0 lets the system pick a free port. The number has to be read before close(), since
        // serverPort() gives 0 for a server that is not listening.
        QTcpServer closed; // a port where nothing listens any more
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        unreachable = QStringLiteral("http://127.0.0.1:%1/api.php/").arg(closed.serverPort());
        closed.close();
        await(LocalStorageCore().clear());
    }

    void TearDown() override {
        // The navigator goes first, so the screens are torn down before the download manager and
        // the database are reset.
        navigator.reset();
        QCoreApplication::processEvents(); // the screens that went later
        DownloadManager::resetForTesting();
        DatabaseHelper::resetForTesting();
        // The setter is static, so a gap of 30ms or 1h from one test would otherwise carry over
        // into the next.
        OfflineDownloadsPage::setProbeTimesForTesting(5000ms, 3000ms);
    }

    // May also be called while the page is open: two tests switch the address that way and expect
    // the page's next look to use it.
    void useService(const QString &address) {
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL), address.toStdString()));
    }

    // Gives null when the page did not become the current screen, hence the ASSERT_NE after each
    // call. The noInternet screen below is what remains once the page is left.
    OfflineDownloadsPage *open() {
        navigator = std::make_unique<RouteNavigator>();
        navigator->resize(1266, 712);
        navigator->show();
        navigator->push(Routes::noInternet);
        navigator->push(Routes::offlineDownloads);
        return qobject_cast<OfflineDownloadsPage *>(navigator->currentScreen());
    }

    // Declared first and so destroyed last: the directory is deleted after the other members are
    // gone.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<LoopbackHttpServer> service;
    QString unreachable;
    std::unique_ptr<RouteNavigator> navigator;
};

TEST_F(OfflineDownloadsTest, TheQueueIsHeldWhileTheScreenIsOpen) {
    OfflineDownloadsPage::setProbeTimesForTesting(1h, 500ms);
    useService(unreachable);
    OfflineDownloadsPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(DownloadManager::instance().held());
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The hold may end a little after the click, when the page is really gone, so this waits
    // instead of checking once.
    ASSERT_TRUE(waitUntil([&] { return !DownloadManager::instance().held(); }));
    EXPECT_EQ(navigator->names(), QStringList{Routes::noInternet});
}

TEST_F(OfflineDownloadsTest, ARetryShowsItIsTryingSaysWhenItFailedAndStartsOverWhenTheServiceAnswers) {
    OfflineDownloadsPage::setProbeTimesForTesting(1h, 500ms); // only the user's retries
    useService(unreachable);
    OfflineDownloadsPage *page = open();
    ASSERT_NE(page, nullptr);
    QPushButton *retry = page->retryButton();
    EXPECT_EQ(retry->text(), OfflineDownloadsPage::retryLabel);

    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_FALSE(retry->isEnabled());
    EXPECT_EQ(retry->text(), OfflineDownloadsPage::tryingLabel);
    QTest::mouseClick(retry, Qt::LeftButton); // a second press while it tries does nothing more
    ASSERT_TRUE(waitUntil([&] { return retry->isEnabled(); }));
    EXPECT_EQ(retry->text(), OfflineDownloadsPage::retryLabel);
    // One message after two presses: the second press started no attempt of its own.
    EXPECT_EQ(snackMessages(page->window()), QStringList{OfflineDownloadsPage::stillOffline});
    EXPECT_EQ(navigator->names(), (QStringList{Routes::noInternet, Routes::offlineDownloads}));
    testsupport::saveShot(navigator.get(), QStringLiteral("offline_downloads_retry_failed"));

    // Only the stored address changes; page and button stay the same, so the retry has to read the
    // address anew.
    useService(service->url(QStringLiteral("/api.php/")));
    QPointer<OfflineDownloadsPage> watched = page;
    QTest::mouseClick(retry, Qt::LeftButton);
    // The splash route alone is left: the start replaces the whole stack, including the noInternet
    // screen below the page.
    ASSERT_TRUE(waitUntil([&] { return navigator->names() == QStringList{Routes::splash}; }));
    ASSERT_TRUE(waitUntil([&] { return !watched; }));
    EXPECT_FALSE(DownloadManager::instance().held());
    // The failed try went to the closed port, so this one request is the successful retry.
    EXPECT_EQ(service->requests().size(), 1);
}

TEST_F(OfflineDownloadsTest, ItNoticesTheServiceComingBackAndOffersTheStart) {
    OfflineDownloadsPage::setProbeTimesForTesting(30ms, 500ms);
    LoopbackHttpServer dropping([](const LoopbackHttpServer::Request &) {
        LoopbackHttpServer::Response none;
        none.closeAtOnce = true; // reached, but no answer: as good as gone
        return none;
    });
    useService(dropping.url(QStringLiteral("/api.php/")));
    OfflineDownloadsPage *page = open();
    ASSERT_NE(page, nullptr);
    // It keeps looking; looks that fail say nothing, the user did not ask.
    ASSERT_TRUE(waitUntil([&] { return dropping.requests().size() >= 3; }));
    // At least three connections were accepted and dropped by now, so merely reaching the port
    // does not count as the service being back.
    EXPECT_FALSE(page->serviceBack());
    EXPECT_EQ(page->note()->text(), OfflineDownloadsPage::offlineNote);

    useService(service->url(QStringLiteral("/api.php/")));
    ASSERT_TRUE(waitUntil([&] { return page->serviceBack(); }));
    EXPECT_TRUE(snackMessages(page->window()).isEmpty());
    EXPECT_EQ(page->note()->text(), OfflineDownloadsPage::onlineNote);
    EXPECT_EQ(page->retryButton()->text(), OfflineDownloadsPage::startLabel);
    // Offered, not forced: a video may be playing from here.
    EXPECT_EQ(navigator->names(), (QStringList{Routes::noInternet, Routes::offlineDownloads}));
    EXPECT_TRUE(DownloadManager::instance().held());
    // Taken after the service was found. The equal count at the end holds only if the 30ms looks
    // have stopped and the press on the start button sends no look of its own.
    const qsizetype looks = service->requests().size();
    testsupport::saveShot(navigator.get(), QStringLiteral("offline_downloads_service_back"));

    QTest::mouseClick(page->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return navigator->names() == QStringList{Routes::splash}; }));
    EXPECT_EQ(service->requests().size(), looks) << "it goes straight to the start";
}

} // namespace
