// The settings dialog over the real store, with the start-up record served
// by a loopback service.
#include "ui/pages/settings/settings_page.h"

#include "core/state/busy_indicator.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "loopback_http_server.h"
#include "screen_test_helpers.h"
#include "test_support.h"
#include "ui/pages/settings/settings_store.h"
#include "ui/pages/settings/toggle_switch.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using testsupport::await;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace {

// SetUp removes both keys, so a test begins with no stored choice unless it saves one itself.
const QString kInApp = QString::fromLatin1(StoreKeys::inAppDownload);
const QString kPath = QString::fromLatin1(StoreKeys::downloadPath);

// Each test gets a new window and a new server, while the store is shared and has to be put into a
// known state by SetUp. Tests steer the start-up record through splashStatus and splashBody.
class SettingsPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }

    void SetUp() override {
        // The handler reads both fields at the time of each request, so a test can change the
        // reply while the server is running.
        server = std::make_unique<LoopbackHttpServer>([this](const LoopbackHttpServer::Request &request) {
            if (request.target.contains("/splash"))
                return LoopbackHttpServer::Response{splashStatus, splashBody};
            return LoopbackHttpServer::Response{404, "{}"};
        });
        // The address carries a path of its own, which is why the handler looks for "/splash"
        // anywhere in the target instead of comparing all of it.
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                      server->url(QStringLiteral("/win/3/")).toStdString()));
        await(LocalStorageCore().remove(kInApp));
        await(LocalStorageCore().remove(kPath));
        await(JwtTokenHelper().clearJwtTokens());
        window = std::make_unique<QWidget>();
        testsupport::paintDark(window.get());
        window->resize(1366, 768);
        window->show();
    }

    void TearDown() override {
        // The picker is static and the one installed by a test refers to that test's locals, which
        // are already gone when TearDown runs.
        SettingsStore::setFolderPicker(nullptr);
        // The window goes before the server, so an open page is destroyed while its service still
        // exists.
        window.reset();
        server.reset();
    }

    // Waits for the stored values to be loaded, otherwise a test could read the page's state
    // before they arrive. EXPECT is used because ASSERT cannot leave a function that returns a
    // value.
    SettingsPage *open() {
        SettingsPage *page = SettingsPage::open(window.get());
        EXPECT_TRUE(waitUntil([page] { return page->isLoaded(); }));
        return page;
    }

    // Waits until the page object is destroyed, so that the next opening in a loop does not meet
    // the old one.
    static void close(SettingsPage *page) {
        QPointer<SettingsPage> watched = page;
        page->close();
        waitUntil([&] { return !watched; });
    }

    // Reads the store directly, not through the page. A missing key comes back as a null Json,
    // which the table of stored values relies on.
    static Json stored(const QString &key) { return await(LocalStorageCore().read(key)); }

    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<QWidget> window;
    int splashStatus = 200;
    QByteArray splashBody = "{}";
};

TEST_F(SettingsPageTest, OpensWithTheStoredValues) {
    // A null Json here means that the key is removed, not that null is saved. In the last case the
    // switch is on while the path shows the placeholder text, so the two values are read
    // independently.
    const struct {
        Json inApp;
        Json path;
        bool switchOn;
        QString shownPath;
    } cases[] = {
        {Json(), Json(), false, QStringLiteral("انتخاب نشده")},
        {true, "/media/films", true, QStringLiteral("/media/films")},
        {false, "/media/films", false, QStringLiteral("/media/films")},
        {true, Json(), true, QStringLiteral("انتخاب نشده")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inApp.dump() + " " + c.path.dump());
        if (c.inApp.is_null())
            await(LocalStorageCore().remove(kInApp));
        else
            await(LocalStorageCore().save(kInApp, c.inApp));
        if (c.path.is_null())
            await(LocalStorageCore().remove(kPath));
        else
            await(LocalStorageCore().save(kPath, c.path));
        SettingsPage *page = open();
        EXPECT_EQ(page->inAppSwitch()->isChecked(), c.switchOn);
        EXPECT_EQ(page->pathText(), c.shownPath);
        EXPECT_EQ(page->versionLabel()->text(), QStringLiteral("1.5"));
        // Before a check the button is visible and the status hidden; a finished check swaps the
        // two.
        EXPECT_TRUE(page->updateButton()->isVisible());
        EXPECT_EQ(page->updateButton()->text(), QStringLiteral("بررسی بروزرسانی"));
        EXPECT_FALSE(page->statusLabel()->isVisible());
        // Showing the stored value stored nothing new.
        EXPECT_EQ(stored(kInApp), c.inApp);
        close(page);
    }
}

TEST_F(SettingsPageTest, TheSwitchStoresEachChangeAtOnce) {
    SettingsPage *page = open();
    ASSERT_FALSE(page->inAppSwitch()->isChecked());
    QTest::mouseClick(page->inAppSwitch(), Qt::LeftButton);
    EXPECT_TRUE(page->inAppSwitch()->isChecked());
    // Read right after the click without waitUntil: the change must have reached the store by the
    // time this read is answered.
    EXPECT_EQ(stored(kInApp), Json(true));
    QTest::mouseClick(page->inAppSwitch(), Qt::LeftButton);
    EXPECT_EQ(stored(kInApp), Json(false));
    close(page);
    // The next opening reads it again.
    await(LocalStorageCore().save(kInApp, true));
    // The last click stored false and true was saved while no page was open, so a checked switch
    // can only come from a fresh read.
    page = open();
    EXPECT_TRUE(page->inAppSwitch()->isChecked());
}

TEST_F(SettingsPageTest, AChosenFolderIsStoredAndShownAndACancelChangesNothing) {
    QStringList titles;
    // The picker holds a reference to this, so a later change to it decides what the next press
    // returns.
    std::optional<QString> answer = QStringLiteral("/srv/downloads/films");
    // The title is taken by value, which gives the coroutine frame its own copy whatever the
    // caller does with the original.
    SettingsStore::setFolderPicker([&titles, &answer](QString title) -> QCoro::Task<std::optional<QString>> {
        titles << title;
        co_return std::optional<QString>(answer);
    });
    SettingsPage *page = open();
    EXPECT_EQ(page->chooseButton()->text(), QStringLiteral("انتخاب کنید"));
    QTest::mouseClick(page->chooseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->pathText() == QStringLiteral("/srv/downloads/films"); }));
    EXPECT_EQ(titles, QStringList{QStringLiteral("Select a directory to save your downloads")});
    EXPECT_EQ(stored(kPath), Json("/srv/downloads/films"));

    // An empty optional stands for a dialog that was cancelled.
    answer.reset();
    QTest::mouseClick(page->chooseButton(), Qt::LeftButton);
    // A cancel changes nothing on the page that could be waited for. The second title proves that
    // the picker was asked, and the events processed next give an unwanted change the chance to
    // show up.
    ASSERT_TRUE(waitUntil([&] { return titles.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->pathText(), QStringLiteral("/srv/downloads/films"));
    EXPECT_EQ(stored(kPath), Json("/srv/downloads/films"));
}

TEST_F(SettingsPageTest, TheUpdateCheckComparesTheServiceVersionAndRenewsTheSession) {
    const QString newer = QStringLiteral("( نسخه جدید موجود می باشد )");
    const QString latest = QStringLiteral("( آخرین نسخه نصب می باشد )");
    const QString failed = QStringLiteral("( خطا در بررسی نسخه جدید )");
    const struct {
        int status;
        const char *body;
        bool signedIn;
        QString shown;
        // Two kinds of empty differ here: nullopt expects no token to be stored at all, while an
        // optional holding an empty QString expects a token that exists and is empty.
        std::optional<QString> token; // stored afterwards (none: not signed in)
    } cases[] = {
        {200, R"({"version":"16","token":"fresh"})", true, newer, QStringLiteral("fresh")},
        {200, R"({"version":"15","token":"fresh"})", true, latest, QStringLiteral("fresh")},
        {200, R"({"version":"15"})", true, latest, QString()}, // no token in the record: an empty one
        {200, R"({"version":"16","token":"fresh"})", false, newer, std::nullopt},
        {200, R"({"token":"fresh"})", false, newer, std::nullopt}, // no version reads as 1000
        // The record arrived: the session is renewed before its version is read.
        {200, R"({"version":"abc","token":"fresh"})", true, failed, QStringLiteral("fresh")},
        {500, "{}", true, failed, QStringLiteral("old")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + std::to_string(c.status));
        // Each case starts signed out, then gets "old" for both tokens if it is signed in. Finding
        // "old" again after the 500 reply shows that a failed request leaves the session alone.
        await(JwtTokenHelper().clearJwtTokens());
        if (c.signedIn)
            await(JwtTokenHelper().saveNewJwtTokens(QStringLiteral("old"), QStringLiteral("old")));
        splashStatus = c.status;
        splashBody = c.body;
        // The server counts on through all cases, so the check below compares against this
        // starting number.
        const qsizetype asked = server->requests().size();

        SettingsPage *page = open();
        QTest::mouseClick(page->updateButton(), Qt::LeftButton);
        // Checked straight after the click, before the reply is waited for: the indicator has to
        // appear within the click itself.
        EXPECT_TRUE(BusyIndicator::instance().isShowing());
        ASSERT_TRUE(waitUntil([&] { return page->statusLabel()->isVisible(); }));
        EXPECT_EQ(page->statusLabel()->text(), c.shown);
        EXPECT_FALSE(page->updateButton()->isVisible());
        EXPECT_FALSE(BusyIndicator::instance().isShowing());
        EXPECT_EQ(server->requests().size(), asked + 1); // the record is read afresh
        JwtTokenHelper tokens;
        EXPECT_EQ(await(tokens.existJwtToken()), c.token.has_value());
        if (c.token) {
            EXPECT_EQ(await(tokens.getAccessToken()), *c.token);
            // The record brings a single token, and it is stored as both the access and the
            // refresh token.
            EXPECT_EQ(stored(QString::fromLatin1(StoreKeys::refreshTokenKey)), Json(c.token->toStdString()));
        }
        close(page);
    }
}

TEST_F(SettingsPageTest, ClosesByItsButtonATapOutsideOrEsc) {
    // The outside tap at (5, 5) goes to the page widget itself, away from the box in it. Escape is
    // sent to a button inside the box, so the key has to work from a child and not just from the
    // page.
    const struct {
        const char *how;
        std::function<void(SettingsPage *)> act;
    } cases[] = {
        {"button", [](SettingsPage *page) { QTest::mouseClick(page->closeButton(), Qt::LeftButton); }},
        {"outside", [](SettingsPage *page) { QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"escape", [](SettingsPage *page) { QTest::keyClick(page->chooseButton(), Qt::Key_Escape); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        SettingsPage *page = open();
        QPointer<SettingsPage> watched = page;
        // A tap inside the box leaves it open.
        QTest::mouseClick(page->box(), Qt::LeftButton, {}, QPoint(10, 10));
        // Stops here if the page is already gone, since the action below uses the plain pointer.
        ASSERT_TRUE(watched);
        c.act(page);
        EXPECT_TRUE(waitUntil([&] { return !watched; }));
    }
}

TEST_F(SettingsPageTest, Picture) {
    await(LocalStorageCore().save(kInApp, true));
    await(LocalStorageCore().save(kPath, "/home/user/Downloads/Tarnix"));
    // No token is needed, as the test is signed out. By the table of the update test, version 16
    // gives the text for a newer version, and that is what the second picture shows.
    splashBody = R"({"version":"16"})";
    SettingsPage *page = open();
    testsupport::saveShot(window.get(), QStringLiteral("settings"));
    QTest::mouseClick(page->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->statusLabel()->isVisible(); }));
    testsupport::saveShot(window.get(), QStringLiteral("settings_update_status"));
}

} // namespace
