// Links acted on by the real program views: the real start-up against the
// stand-in service, then the landing shell's screen stack and the root route
// stack. Only the player screen is replaced, by one that keeps its arguments.
#include "core/api/extra_ca.h"
#include "core/config/api_route_helper.h"
#include "core/models/single_data_model.h"
#include "core/playback/player_route_arguments.h"
#include "core/repositories/splash/splash_data_provider.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"
#include "devserver/test_session.h"
#include "screen_test_helpers.h"
#include "test_support.h"
#include "ui/app/deep_link_dispatcher.h"
#include "ui/app/main_window.h"
#include "ui/app/page_registry.h"
#include "ui/app/starter_app.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/pages/single/single_page.h"
#include "ui/shell/screens_notifier.h"

#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <ostream>

#include <memory>

namespace {

using Outcome = DeepLinkDispatcher::Outcome;

// Held at namespace scope for both suites below. GoogleTest treats Links and the plain fixture as
// separate suites, so SetUpTestSuite runs once for each and a full run creates the server twice;
// registerPages() is then repeated in the same process.
std::unique_ptr<DevServerProcess> server;
// One entry for each player screen built, in order; SetUp empties it.
QList<QVariantMap> playerOpenings;

// Takes the player's place in the route table. Construction alone records the arguments, so a test
// can tell how often the route was built and with what.
class PlayerStandIn : public QLabel {
public:
    explicit PlayerStandIn(const QVariantMap &arguments) : QLabel(QStringLiteral("player")) {
        playerOpenings << arguments;
    }
};

class DeepLinkDispatcherTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        server = std::make_unique<DevServerProcess>();
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
        qputenv("TARNIX_EXTRA_CA", server->caPath().toUtf8());
        // The path is put in the environment before the certificates are installed. If none was
        // installed, the set-up ends here, before the pages are registered.
        ASSERT_GT(installExtraCaCertificates(), 0);
        registerPages();
    }
    static void TearDownTestSuite() {
        ApiRouteHelper::setConfigHostForTesting(QString());
        server.reset();
    }

protected:
    void SetUp() override {
        server->control(QStringLiteral("reset"));
        // Clearing has to come before appURL is saved below; the other way round it would wipe the
        // address just stored.
        testsupport::await(LocalStorageCore().clear());
        // Invalidated so that the start-up in this test does not go on with splash data from the
        // test before.
        splashDataProvider().invalidate();
        ApiRouteHelper::setConfigHostForTesting(server->configHost());
        testsupport::await(
            LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL), server->apiBaseUrl().toStdString()));
        // The route table check of the player happens when the route is built:
        // keep what it is given.
        RouteTable::setBuilder(Routes::player, [](const RouteSettings &settings) {
            (void)PlayerRouteArguments::fromMap(settings.arguments);
            // The raw map is recorded, not the converted arguments, so the tests see what the
            // route was really given. The conversion above is there only for its check.
            return new PlayerStandIn(settings.arguments);
        });
        playerOpenings.clear();
    }
    // The dispatcher goes first, then the window, and the sign-out comes last, when neither is
    // left to react to the end of the session.
    void TearDown() override {
        dispatcher.reset();
        window.reset();
        testsupport::await(signOutForTest());
    }

    // Called by each test itself, after any sign-in, so that the program starts with the session
    // already in place.
    void startProgram() {
        window = std::make_unique<MainWindow>();
        window->resize(1366, 768);
        window->show();
        dispatcher = std::make_unique<DeepLinkDispatcher>();
    }
    RouteNavigator *navigator() const { return StarterApp::current()->navigator(); }
    // Both stacks are checked: the landing page must be among the root routes and home must be the
    // latest screen of the shell. current() is tested first because navigator() calls through it
    // without a check of its own.
    bool landingReady() const {
        return StarterApp::current() && navigator()->names().contains(Routes::landingPage) &&
               screensProvider().latestScreenIdentifier() == ScreensNotifier::homeIdentifier;
    }
    QString topScreen() const { return screensProvider().latestScreenIdentifier(); }
    // Gives an empty string when the stack is empty, when the last screen has no widget, or when
    // that widget is not a SinglePage; qobject_cast turns the last two into null.
    QString topTitleId() const {
        const auto &screens = screensProvider().screens();
        auto *page = screens.isEmpty() ? nullptr : qobject_cast<SinglePage *>(screens.last().widget.data());
        return page ? page->titleId() : QString();
    }

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<DeepLinkDispatcher> dispatcher;
};

// The first four fields set a case up and the others say what must hold afterwards. An empty
// message means that no message bar may be showing at all, not that its text goes unchecked.
struct LinkCase {
    const char *name;
    QString link;
    bool signedIn;
    bool beforeStartUp; // given while the splash still runs, as a link at start is
    Outcome outcome;
    QString topScreen;
    QString titleId;    // of the title page on top, when that is where it ends
    QString message;    // the message bar shown with it
    bool playerOpened;
};
// Test names and failure messages show the case by its name.
void PrintTo(const LinkCase &c, std::ostream *os) { *os << c.name; }

class Links : public DeepLinkDispatcherTest, public ::testing::WithParamInterface<LinkCase> {};

// Runs one row from start to end: sign in if asked, start the program, send the link early or once
// the landing shell is ready, and wait for the handled signal. Then the signal, the shell's
// screens, the message bar and the root routes are compared with the row. For play_signed_out that
// means title 1002 on top, the sign-in message showing, and no player built.
TEST_P(Links, EndWhereTheyLead) {
    const LinkCase &c = GetParam();
    if (c.signedIn)
        testsupport::await(signInForTest());
    startProgram();
    // Attached before the link is sent, so a signal emitted inside dispatch() itself is counted
    // too.
    QSignalSpy handled(dispatcher.get(), &DeepLinkDispatcher::handled);
    if (c.beforeStartUp) {
        dispatcher->dispatch(c.link);
        EXPECT_TRUE(dispatcher->hasPending()) << "the link waits for the landing shell";
    } else {
        ASSERT_TRUE(testsupport::waitUntil([&] { return landingReady(); }, std::chrono::seconds(60)));
        dispatcher->dispatch(c.link);
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return handled.count() == 1; }, std::chrono::seconds(60)));
    EXPECT_FALSE(dispatcher->hasPending());
    // The first index picks the emission and the second its argument: the outcome, then the
    // message.
    EXPECT_EQ(handled.at(0).at(0).value<Outcome>(), c.outcome);
    EXPECT_EQ(handled.at(0).at(1).toString(), c.message);

    EXPECT_EQ(topScreen(), c.topScreen);
    // Rows that end at home need a stack of exactly one screen, so a title page left underneath
    // would fail them. The other rows compare the id of the title page on top.
    if (c.topScreen == ScreensNotifier::homeIdentifier)
        EXPECT_EQ(screensProvider().screens().size(), 1) << "the stack starts over at home";
    else
        EXPECT_EQ(topTitleId(), c.titleId);
    if (c.message.isEmpty())
        EXPECT_TRUE(testsupport::snackMessages(window.get()).isEmpty());
    else
        EXPECT_TRUE(testsupport::snackMessages(window.get()).contains(c.message))
            << testsupport::snackMessages(window.get()).join(u'|').toStdString();

    // The player is a root route over the landing page, while the title page stays on top of the
    // shell's own stack. That is why the play rows expect kTitle as their top screen and also a
    // player.
    if (c.playerOpened) {
        ASSERT_EQ(playerOpenings.size(), 1);
        EXPECT_EQ(navigator()->names(), (QStringList{Routes::landingPage, Routes::player}));
        const QVariantMap &arguments = playerOpenings.first();
        EXPECT_EQ(arguments.value(QStringLiteral("isSeries")).toBool(), false);
        EXPECT_EQ(arguments.value(QStringLiteral("postID")).toString(), c.titleId);
        // QVariant gives a default-made record when it holds another type, so the check of the id
        // on the next line is what catches a wrong or missing value.
        const auto record = arguments.value(QStringLiteral("movieData")).value<SingleDataModel>();
        ASSERT_TRUE(record.id.has_value());
        // The record keeps its id as a number while the row has text, hence the conversion.
        EXPECT_EQ(QString::number(*record.id), c.titleId);
        EXPECT_FALSE(record.playOnlineMovies.isEmpty()) << "the subscriber's record, with its playable versions";
        EXPECT_EQ(arguments.value(QStringLiteral("movieCover")).toString(), record.cover.value_or(QString()));
    } else {
        EXPECT_TRUE(playerOpenings.isEmpty());
        EXPECT_EQ(navigator()->names(), QStringList{Routes::landingPage});
    }
}

const QString kHome = ScreensNotifier::homeIdentifier;
const QString kTitle = QStringLiteral("SinglePage");

INSTANTIATE_TEST_SUITE_P(
    DeepLink, Links,
    ::testing::Values(
        LinkCase{"title_at_start", QStringLiteral("tarnix://title/1002"), false, true, Outcome::TitleOpened, kTitle,
                 QStringLiteral("1002"), QString(), false},
        LinkCase{"title_while_running", QStringLiteral("tarnix://TITLE/1003/"), false, false, Outcome::TitleOpened,
                 kTitle, QStringLiteral("1003"), QString(), false},
        LinkCase{"play_at_start", QStringLiteral("tarnix://play/1002"), true, true, Outcome::PlayerOpened, kTitle,
                 QStringLiteral("1002"), QString(), true},
        LinkCase{"play_while_running", QStringLiteral("tarnix://play/1004"), true, false, Outcome::PlayerOpened,
                 kTitle, QStringLiteral("1004"), QString(), true},
        LinkCase{"play_signed_out", QStringLiteral("tarnix://play/1002"), false, true, Outcome::TitleWithMessage,
                 kTitle, QStringLiteral("1002"), DeepLinkDispatcher::signInMessage(), false},
        LinkCase{"unknown_title", QStringLiteral("tarnix://title/987654"), false, true, Outcome::HomeWithMessage,
                 kHome, QString(), DeepLinkDispatcher::unknownTitleMessage(), false},
        LinkCase{"unknown_title_to_play", QStringLiteral("tarnix://play/987654"), true, false,
                 Outcome::HomeWithMessage, kHome, QString(), DeepLinkDispatcher::unknownTitleMessage(), false},
        LinkCase{"id_not_a_number", QStringLiteral("tarnix://title/abc"), false, true, Outcome::HomeWithMessage, kHome,
                 QString(), DeepLinkDispatcher::invalidLinkMessage(), false},
        LinkCase{"other_host_while_running", QStringLiteral("tarnix://search/1002"), false, false,
                 Outcome::HomeWithMessage, kHome, QString(), DeepLinkDispatcher::invalidLinkMessage(), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeepLinkDispatcherTest, AFailedReadOfTheTitleEndsOnHomeWithAMessage) {
    startProgram();
    ASSERT_TRUE(testsupport::waitUntil([&] { return landingReady(); }, std::chrono::seconds(60)));
    QSignalSpy handled(dispatcher.get(), &DeepLinkDispatcher::handled);
    // Set only once the landing shell is ready, so that no request of the start-up can use up its
    // single count. The next request under this path is the read of the title, which must end in
    // the read-failed message and not in the one for an unknown title.
    server->control(QStringLiteral("fault"), {{"path_prefix", "/win/3/single"}, {"status", 1000}, {"count", 1}});
    dispatcher->dispatch(QStringLiteral("tarnix://title/1002"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return handled.count() == 1; }, std::chrono::seconds(60)));
    EXPECT_EQ(handled.at(0).at(0).value<Outcome>(), Outcome::HomeWithMessage);
    EXPECT_EQ(handled.at(0).at(1).toString(), DeepLinkDispatcher::readFailedMessage());
    EXPECT_EQ(topScreen(), kHome);
    EXPECT_EQ(screensProvider().screens().size(), 1);
}

TEST_F(DeepLinkDispatcherTest, ALinkOverThePlayerReplacesItWithWhatItOpens) {
    testsupport::await(signInForTest());
    startProgram();
    ASSERT_TRUE(testsupport::waitUntil([&] { return landingReady(); }, std::chrono::seconds(60)));
    QSignalSpy handled(dispatcher.get(), &DeepLinkDispatcher::handled);
    dispatcher->dispatch(QStringLiteral("tarnix://play/1002"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return handled.count() == 1; }, std::chrono::seconds(60)));
    // An ASSERT, because the second half shows nothing unless the player is really open.
    ASSERT_EQ(navigator()->names(), (QStringList{Routes::landingPage, Routes::player}));

    dispatcher->dispatch(QStringLiteral("tarnix://title/1005"));
    // The spy keeps the first link's signal, so the count goes to 2 and the new signal is at index
    // 1.
    ASSERT_TRUE(testsupport::waitUntil([&] { return handled.count() == 2; }, std::chrono::seconds(60)));
    EXPECT_EQ(handled.at(1).at(0).value<Outcome>(), Outcome::TitleOpened);
    // The player route must be gone from the root stack, with the new title on top of the shell's
    // stack beneath it.
    EXPECT_EQ(navigator()->names(), QStringList{Routes::landingPage});
    EXPECT_EQ(topTitleId(), QStringLiteral("1005"));
}

} // namespace
