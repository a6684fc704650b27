// The season chooser against the local stand-in (a series of the catalogue,
// an account without a subscription) and against crafted title records.
#include "ui/pages/seasons/season_chooser_page.h"

#include "core/repositories/single/single_data_provider.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"
#include "devserver/test_session.h"
#include "loopback_http_server.h"
#include "screen_test_helpers.h"
#include "test_support.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/seasons/access_limit_panel.h"
#include "ui/pages/seasons/episode_tile.h"
#include "ui/pages/seasons/season_chooser_rules.h"
#include "ui/pages/seasons/season_row.h"
#include "ui/resources/assets.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using testsupport::await;
using testsupport::waitUntil;

namespace {

using Rows = QList<QPair<QString, QString>>; // name, count

Rows rowTexts(const SeasonChooserPage &page) {
    Rows rows;
    for (const SeasonRow *row : page.seasonRows())
        rows.append({row->name(), row->countText()});
    return rows;
}

QStringList tileTitles(const SeasonChooserPage &page) {
    QStringList titles;
    for (const EpisodeTile *tile : page.tiles())
        titles.append(tile->title());
    return titles;
}

QList<bool> watchedMarks(const SeasonChooserPage &page) {
    QList<bool> marks;
    for (const EpisodeTile *tile : page.tiles())
        marks.append(tile->isWatched());
    return marks;
}

// Common ground for both kinds of chooser test: it records player openings instead of following
// them and owns the page under test. The subclasses decide which service answers, and must store
// its address before open() is called.
class SeasonChooserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }
    void SetUp() override {
        HomeLinks::setPlayerOpener([this](const QVariantMap &arguments) { opened.append(arguments); });
    }
    // The page goes first, while the opener it may call is still in place. The opener captures
    // this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override {
        page.reset();
        HomeLinks::reset();
        screensProvider().clearAllAndGoToHome();
    }

    // Returns once the page has left Loading, whether it ended in seasons, the access limit or an
    // error; the caller checks which. A failed ASSERT here leaves this helper but not the calling
    // test.
    void open(const QString &id, bool playLast) {
        page = std::make_unique<SeasonChooserPage>(id, playLast);
        testsupport::paintDark(page.get());
        page->resize(1366, 768);
        page->show();
        ASSERT_TRUE(waitUntil([&] { return page->content() != SeasonChooserPage::Content::Loading; }));
    }

    // Lets the chooser's after-the-frame work run.
    static void settle() {
        // Several rounds, because work handled in one round can queue more for the next.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    std::unique_ptr<SeasonChooserPage> page;
    // The argument map of each player opening, in order. Its size is how tests tell one opening
    // from none or two.
    QList<QVariantMap> opened;
};

class StandInChooserTest : public SeasonChooserTest {
protected:
    static void SetUpTestSuite() {
        // A static method of the same name hides the base one, so the layout direction and the
        // fonts have to be asked for explicitly.
        SeasonChooserTest::SetUpTestSuite();
        server = std::make_unique<DevServerProcess>();
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
    }
    static void TearDownTestSuite() { server.reset(); }
    // The service is shared by the suite, so it is reset before each test, and its address is
    // stored before the test body can open a page.
    void SetUp() override {
        SeasonChooserTest::SetUp();
        server->control(QStringLiteral("reset"));
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                      server->apiBaseUrl().toStdString()));
    }
    // Static, so one process serves the whole suite; TearDownTestSuite() drops it there instead of
    // leaving it to program exit.
    static inline std::unique_ptr<DevServerProcess> server;
};

// Follows one page through three stages: the first season as shown on opening, the second season
// after a click, and the same second season after the title query has read again.
TEST_F(StandInChooserTest, PressingAnEpisodeOpensThePlayerOnItAndARefetchKeepsTheSeason) {
    await(signInForTest());
    open(QStringLiteral("2001"), false);
    ASSERT_EQ(page->content(), SeasonChooserPage::Content::Seasons);
    EXPECT_EQ(page->appBarTitle(), QStringLiteral("Sample Series: The House by the Sea"));
    EXPECT_EQ(rowTexts(*page), (Rows{{"فصل 1", "3 قسمت"}, {"فصل 2", "3 قسمت"}, {"فصل ویژه", "1 قسمت"}}));
    EXPECT_EQ(page->selectedSeason(), 0);
    EXPECT_TRUE(page->seasonRows().at(0)->isSelected());
    EXPECT_EQ(page->episodesHeading(), QStringLiteral("قسمت های فصل 1"));
    EXPECT_EQ(tileTitles(*page), (QStringList{"قسمت 1", "قسمت 2", "قسمت 3"}));
    // The account stopped 40 s into the second episode of the first season.
    EXPECT_EQ(watchedMarks(*page), (QList<bool>{false, true, false}));
    EXPECT_EQ(page->columnCount(), 3);
    // Opacities are final only after the fade-in, so the watched tile's dimming can't be told from
    // an unfinished fade before this.
    ASSERT_TRUE(waitUntil([&] { return !page->isFadingIn(); }));
    EXPECT_DOUBLE_EQ(page->tiles().at(1)->opacity(), EpisodeTile::watchedOpacity);
    EXPECT_DOUBLE_EQ(page->tiles().at(0)->opacity(), 1.0);
    // Right to left: the seasons at the right, the first tile at the right of the second.
    EXPECT_GT(page->seasonRows().at(0)->mapTo(page.get(), QPoint()).x(),
              page->tiles().at(0)->mapTo(page.get(), QPoint()).x());
    EXPECT_GT(page->tiles().at(0)->x(), page->tiles().at(1)->x());
    testsupport::saveShot(page.get(), QStringLiteral("season-chooser"));

    QTest::mouseClick(page->seasonRows().at(1), Qt::LeftButton);
    // The click is delivered synchronously, so the new selection, heading and restarted fade are
    // checked at once, without waiting.
    EXPECT_EQ(page->selectedSeason(), 1);
    EXPECT_TRUE(page->seasonRows().at(1)->isSelected());
    EXPECT_FALSE(page->seasonRows().at(0)->isSelected());
    EXPECT_EQ(page->episodesHeading(), QStringLiteral("قسمت های فصل 2"));
    EXPECT_TRUE(page->isFadingIn()) << "a season change starts the fade-in again";
    ASSERT_EQ(page->tiles().size(), 3);
    // Indexes count from zero: the third tile of the second season has to reach the player as
    // season 1, episode 2.
    QTest::mouseClick(page->tiles().at(2), Qt::LeftButton);

    ASSERT_EQ(opened.size(), 1);
    const QVariantMap &args = opened.first();
    // QVariantMap keeps its keys sorted, so the expected names are in alphabetical order.
    // Comparing the complete list also catches an argument that was added or dropped.
    EXPECT_EQ(args.keys(),
              (QStringList{"dataCount", "isSeries", "movieCover", "postID", "selectedEpisodeIndex",
                           "selectedSeasonIndex", "seriesData", "seriesName", "startTime"}));
    EXPECT_EQ(args.value("isSeries"), QVariant(true));
    EXPECT_EQ(args.value("selectedSeasonIndex"), QVariant(1));
    EXPECT_EQ(args.value("selectedEpisodeIndex"), QVariant(2));
    // The account's stopping point belongs to another episode, the second of the first season, so
    // this one starts from the beginning.
    EXPECT_EQ(args.value("startTime"), QVariant(0));
    EXPECT_EQ(args.value("seriesName"), QVariant(QStringLiteral("Sample Series: The House by the Sea")));
    EXPECT_EQ(args.value("postID"), QVariant(QStringLiteral("2001")));
    EXPECT_TRUE(
        args.value("movieCover").toString().endsWith("/media/titles/sample-house-by-the-sea/cover.jpg"));
    // Counts the regular seasons, 2, while seriesData below carries 3 because the special season
    // is appended to it.
    EXPECT_EQ(args.value("dataCount"), QVariant(2));
    const SeasonList seasons = args.value("seriesData").value<SeasonList>();
    ASSERT_EQ(seasons.size(), 3) << "the regular seasons and the special one";
    EXPECT_EQ(seasons, singleDataProvider(QStringLiteral("2001")).value()->combinedSeasons());

    // The player's report makes the title query read again: the chosen season and its tiles stay.
    const QList<EpisodeTile *> before = page->tiles();
    Query<SingleDataModel> &query = singleDataProvider(QStringLiteral("2001"));
    // Read before invalidating. Waiting for Ready alone could succeed on the old state, so the
    // wait below also needs the count to have grown.
    const int fetches = query.fetchCount();
    query.invalidate();
    EXPECT_EQ(page->content(), SeasonChooserPage::Content::Seasons) << "the record stays on screen meanwhile";
    ASSERT_TRUE(waitUntil([&] { return query.fetchCount() > fetches && query.state() == LoadState::Ready; }));
    EXPECT_EQ(page->selectedSeason(), 1);
    EXPECT_EQ(page->tiles(), before);
}

// With two regular seasons and a special one the combined indexes are 0, 1 and 2; the last regular
// season is 1 and its third episode is 2.
TEST_F(StandInChooserTest, PlayLastOpensTheLastEpisodeOfTheLastRegularSeasonOnce) {
    await(signInForTest());
    open(QStringLiteral("2001"), true);
    // Leaving Loading doesn't mean that the player has been opened, so the opening is waited for
    // separately.
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.first().value("selectedSeasonIndex"), QVariant(1)) << "not the special season";
    EXPECT_EQ(opened.first().value("selectedEpisodeIndex"), QVariant(2));
    EXPECT_EQ(opened.first().value("seriesData").value<SeasonList>().size(), 3);
    EXPECT_EQ(page->content(), SeasonChooserPage::Content::Seasons) << "the chooser stays underneath";

    Query<SingleDataModel> &query = singleDataProvider(QStringLiteral("2001"));
    const int fetches = query.fetchCount();
    query.invalidate();
    ASSERT_TRUE(waitUntil([&] { return query.fetchCount() > fetches && query.state() == LoadState::Ready; }));
    // Gives a second opening the chance to happen; without it the size check could pass before the
    // page had reacted to the new record.
    settle();
    EXPECT_EQ(opened.size(), 1) << "play-last happens once";
}

TEST_F(StandInChooserTest, WithoutASubscriptionTheAccessLimitAsksForThePlans) {
    await(signInForTest(QStringLiteral("nosub"), QStringLiteral("nosub1234")));
    QStringList built;
    ScreenRegistry::setBuilder(QStringLiteral("PlansHomePage"), [&built](const NavigationTarget &target) {
        built.append(target.identifier);
        return new QWidget;
    });
    // Opened with play-last on purpose, so that the empty list below proves the access limit holds
    // the player back.
    open(QStringLiteral("2001"), true);
    settle();
    EXPECT_EQ(page->content(), SeasonChooserPage::Content::AccessLimit);
    EXPECT_TRUE(opened.isEmpty()) << "play-last has nothing to open";
    // Collects the panel's QLabel texts only; the caption of the button is checked through the
    // button itself.
    const QStringList texts = [&] {
        QStringList out;
        for (const QLabel *label : page->accessLimitPanel()->findChildren<QLabel *>())
            out.append(label->text());
        return out;
    }();
    EXPECT_EQ(texts, (QStringList{"محدودیت دسترسی", "برای استفاده از این بخش نیاز به اشتراک دارید"}));
    TarnActionButton *buy = page->accessLimitPanel()->buyButton();
    EXPECT_EQ(buy->label(), QStringLiteral("خرید اشتراک"));
    EXPECT_EQ(buy->iconName(), QStringLiteral("crown"));
    testsupport::saveShot(page.get(), QStringLiteral("season-chooser-access-limit"));
    testsupport::click(buy);
    EXPECT_EQ(built, QStringList{"PlansHomePage"});
    EXPECT_EQ(screensProvider().latestScreenIdentifier(), QStringLiteral("PlansHomePage"));
    ScreenRegistry::setBuilder(QStringLiteral("PlansHomePage"), {});
}

// Crafted title records from a loopback service.
class CraftedChooserTest : public SeasonChooserTest {
protected:
    // Answers any request with the same record, whatever its path, and points the app at this
    // server. The handler reads the member when a request arrives, so the record is stored before
    // the server starts.
    void serve(QByteArray record) {
        _record = std::move(record);
        _server = std::make_unique<LoopbackHttpServer>([this](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Response{200, _record};
        });
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                      _server->url(QStringLiteral("/win/3/")).toStdString()));
    }
    // Declared before the server: members are destroyed in reverse order, so the handler is gone
    // before the bytes it returns.
    QByteArray _record;
    std::unique_ptr<LoopbackHttpServer> _server;
};

// One episode is itself an array, here with a single source. Seasons therefore nest three deep:
// seasons, episodes, sources. The title is pasted in unescaped, so it must not contain quotes or
// backslashes.
QByteArray episode(const char *title) {
    return QByteArray(R"([{"title":")") + title + R"(","quality":"720","url":"http://127.0.0.1:9/v.mp4"}])";
}

// A row of the table: the two season lists of a record and what the chooser should make of them.
struct EmptySeasonCase {
    const char *name;
    QByteArray regular, special; // JSON arrays of seasons
    // Positions in the combined list, regular seasons first and then the special ones, with empty
    // seasons still counted.
    QList<int> offered;
    QStringList names;
    // Without a value no player may open.
    std::optional<SeasonChooserRules::EpisodeRef> playLast;
};

// Leaving a season out must not renumber the others. In the second case the regular seasons are
// one with A and an empty one, and the special season has D: the combined indexes are 0, 1 and 2,
// and 0 and 2 are offered. Play-last looks at regular seasons only, skips the empty index 1 and
// opens season 0, episode 0.
TEST_F(CraftedChooserTest, EmptySeasonsAreNotOfferedAndPlayLastSkipsThem) {
    const QByteArray a = episode("A"), b = episode("B"), c = episode("C"), d = episode("D");
    const QList<EmptySeasonCase> cases = {
        {"empty middle season",
         "[[" + a + "," + b + "],[],[" + c + "]]",
         "[[]]",
         {0, 2},
         {"فصل 1", "فصل 3"},
         SeasonChooserRules::EpisodeRef{2, 0}},
        {"empty last regular season",
         "[[" + a + "],[]]",
         "[[" + d + "]]",
         {0, 2},
         {"فصل 1", "فصل ویژه"},
         SeasonChooserRules::EpisodeRef{0, 0}},
        {"empty first season",
         "[[],[" + a + "," + b + "]]",
         "[]",
         {1},
         {"فصل 2"},
         SeasonChooserRules::EpisodeRef{1, 1}},
        {"only a special season", "[]", "[[" + d + "]]", {0}, {"فصل ویژه"}, std::nullopt},
        {"no episode at all", "[[]]", "[[]]", {}, {}, std::nullopt},
    };
    for (const EmptySeasonCase &test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one fixture, so openings of the previous case would otherwise be counted
        // here.
        opened.clear();
        serve(R"({"id":41,"type":"series","title_en":"Crafted","play_online_series":)" + test.regular +
              R"(,"play_online_series_before":)" + test.special + "}");
        open(QStringLiteral("41"), true);
        // Needed for the cases that expect no player: the check has to come after the deferred
        // play-last had its turn.
        settle();
        QList<int> offered;
        QStringList names;
        for (const SeasonRow *row : page->seasonRows()) {
            offered.append(row->seasonIndex());
            names.append(row->name());
        }
        // With no episode in either list there is no season to select, and the page shows the
        // access limit instead of an empty chooser.
        if (test.offered.isEmpty()) {
            EXPECT_EQ(page->content(), SeasonChooserPage::Content::AccessLimit);
        } else {
            EXPECT_EQ(page->content(), SeasonChooserPage::Content::Seasons);
            EXPECT_EQ(offered, test.offered);
            EXPECT_EQ(names, test.names);
            EXPECT_EQ(page->selectedSeason(), test.offered.first())
                << "the first season with episodes is shown";
            EXPECT_FALSE(page->tiles().isEmpty());
        }
        if (test.playLast) {
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened.first().value("selectedSeasonIndex"), QVariant(test.playLast->season));
            EXPECT_EQ(opened.first().value("selectedEpisodeIndex"), QVariant(test.playLast->episode));
        } else {
            EXPECT_TRUE(opened.isEmpty());
        }
        // Closed before the next serve() replaces the server this page was reading from.
        page.reset();
    }
}

// The id is a JSON string here, while the readable records above carry a number. The page must
// show an error that names the field instead of opening with a partial record.
TEST_F(CraftedChooserTest, ARecordThatCannotBeReadShowsTheError) {
    serve(R"({"id":"42","type":"series"})");
    open(QStringLiteral("42"), false);
    EXPECT_EQ(page->content(), SeasonChooserPage::Content::Error);
    EXPECT_EQ(page->appBarTitle(), QStringLiteral("Error"));
    EXPECT_TRUE(page->errorText().startsWith(QStringLiteral("Error loading data: ")))
        << page->errorText().toStdString();
    EXPECT_TRUE(page->errorText().contains(QStringLiteral("id"))) << page->errorText().toStdString();
}

// Tiles start one after another as t runs from 0 to 1. With 2 tiles the second is still invisible
// at t = 0.5 and partly visible at 0.75; with 3 tiles the second is still at 0 when t is 1/3.
// Partly faded tiles are given a range, so the exact curve stays free.
TEST(SeasonChooserRulesTest, TilesFadeInOneAfterAnother) {
    struct Row {
        double t;
        int index, count;
        double low, high; // the opacity lies in [low, high]
    };
    const QList<Row> rows = {
        {0.0, 0, 3, 0.0, 0.0},  {1.0, 2, 3, 1.0, 1.0},  {1.0 / 3, 1, 3, 0.0, 0.0},
        {0.5, 0, 2, 0.6, 0.95}, {0.75, 1, 2, 0.4, 0.9}, {0.5, 1, 2, 0.0, 0.0},
    };
    for (const Row &row : rows) {
        const double opacity = SeasonChooserRules::tileOpacity(row.t, row.index, row.count);
        EXPECT_GE(opacity, row.low - 1e-9) << row.t << " " << row.index;
        EXPECT_LE(opacity, row.high + 1e-9) << row.t << " " << row.index;
    }
}

} // namespace
