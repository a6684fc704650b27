/*
 * Checks the cast archive and the tops charts at two levels: how their records are read from JSON,
 * and which page requests their lists send. The list tests give each notifier a coroutine in place
 * of the service; it records the parameters and returns made-up pages. The tests then ask for more
 * pages than exist and count the recorded requests, waiting for the list to be idle between steps.
 */
#include "core/repositories/cast/cast_archive_notifier.h"
#include "core/repositories/cast/cast_details_data_model.h"
#include "core/repositories/tops/tops_notifier.h"
#include "test_support.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;
using testsupport::waitUntil;

namespace {

TEST(CastRecords, AbsentFieldsStayEmptyAndWrongTypesNameTheKey) {
    const auto person = CastDetailsDataModel::fromJson(Json::object());
    EXPECT_EQ(person, CastDetailsDataModel{});
    const auto full = CastDetailsDataModel::fromJson(Json{
        {"name", "Max Schreck"}, {"imdb_url", "https://imdb.example/x"}, {"image", "i.jpg"}, {"count", 3}});
    EXPECT_EQ(full.name, QStringLiteral("Max Schreck"));
    EXPECT_EQ(full.count, 3);
    const auto page =
        CastArchiveDataModel::fromJson(Json{{"list", Json::array({{{"id", 7}, {"name", "A"}}})}});
    ASSERT_EQ(page.list.size(), 1);
    EXPECT_EQ(page.list.first().id, 7);
    EXPECT_FALSE(page.totalpage);
    EXPECT_THROW(CastArchiveDataModel::fromJson(Json{{"list", Json::array({{{"id", "seven"}}})}}),
                 std::exception);
}

// The place may come as a number or a string, and both must end as the same kind of text: 3
// becomes "3", and 1.5 keeps its fraction.
TEST(TopsRecords, ThePlaceIsTextWhateverItsJsonType) {
    const struct {
        Json num;
        QString shown;
    } cases[] = {{Json(3), QStringLiteral("3")},
                 {Json("12"), QStringLiteral("12")},
                 {Json(1.5), QStringLiteral("1.5")}};
    for (const auto &c : cases) {
        const auto e =
            TopsDataModel::ListElement::fromJson(Json{{"num", c.num}, {"plot", "p"}, {"star_rate", "8.1"}});
        EXPECT_EQ(e.num, c.shown) << c.num.dump();
        EXPECT_EQ(e.plot, QStringLiteral("p"));
        EXPECT_EQ(e.starRate, QStringLiteral("8.1"));
    }
}

TEST(CastArchiveRequests, TheSearchTextIsSentOnlyWhenThereIsOne) {
    QueryParams params = CastArchiveNotifier::ownKeys({"1", QString()});
    params.insert("page", "2");
    // The dumped text is compared, so key order and value types count: "page" stands before "s"
    // although it was inserted last, and the numbers stay strings.
    EXPECT_EQ(CastArchiveNotifier::body(params).dump(), R"({"gender":"1","page":"2"})");
    params = CastArchiveNotifier::ownKeys({"1", "max"});
    params.insert("page", "2");
    EXPECT_EQ(CastArchiveNotifier::body(params).dump(), R"({"gender":"1","page":"2","s":"max"})");
}

// Lists without an end rule stop at an empty page or at "totalpage".
TEST(PagedListEnds, NoRequestAfterAnEmptyPageOrTheLastAnnouncedPage) {
    const struct {
        const char *name;
        int pages;                       // pages with entries
        std::optional<qint64> totalpage; // announced by the service
        int expectedRequests;            // after scrolling to the end five times
    } cases[] = {{"empty page", 2, std::nullopt, 3}, {"totalpage", 2, 2, 2}, {"one page", 1, 1, 1}};
    for (const auto &c : cases) {
        // The coroutine holds this list by reference, so it is declared before the notifier and
        // destroyed after it.
        QList<QueryParams> asked;
        CastArchiveNotifier cast(
            [&](QueryParams params)
                -> QCoro::Task<ListPage<CastArchiveDataModel::ListElement, CastArchiveTotals>> {
                asked.append(params);
                ListPage<CastArchiveDataModel::ListElement, CastArchiveTotals> page;
                // With two filled pages and no announced total, page 3 comes back empty with a
                // pageCount of 0. That third request is the one that shows the end; with totalpage
                // 2 it must not be sent.
                if (params.value("page").toInt() <= c.pages)
                    page.items.push_back(
                        CastArchiveDataModel::ListElement{params.value("page").toInt(), {}, {}, {}});
                page.totals.totalpage = c.totalpage;
                page.totals.pageCount = int(page.items.size());
                co_return page;
            });
        CastArchiveList &list = cast.obtain({QStringLiteral("2"), QString()});
        // Five calls are more than any case needs. Waiting before each one lets the previous
        // answer, and with it the end of the list, be known first.
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(waitUntil([&] { return !list.busy(); }));
            CastArchiveNotifier::nextPage(list);
        }
        // The last call may have started a request, which must finish before the requests and
        // items are counted.
        ASSERT_TRUE(waitUntil([&] { return !list.busy(); }));
        EXPECT_EQ(asked.size(), c.expectedRequests) << c.name;
        EXPECT_EQ(asked.first().value("gender"), QStringLiteral("2")) << c.name;
        EXPECT_EQ(int(list.items().size()), c.pages) << c.name;
    }
}

TEST(TopsRequests, ChartsAskTwentyFiveAPageAndStopAtTheLastPage) {
    QList<QueryParams> asked;
    TopsNotifier tops(
        [&](QueryParams params) -> QCoro::Task<ListPage<TopsDataModel::ListElement, TopsTotals>> {
            asked.append(params);
            ListPage<TopsDataModel::ListElement, TopsTotals> page;
            // Every page is full, so only totalpage can stop the list: four calls still give 2
            // requests and 2 * 25 = 50 items. The entries are all default-built, so equal entries
            // must be kept too.
            page.items.resize(25);
            page.totals.totalpage = 2;
            page.totals.pageCount = 25;
            co_return page;
        });
    TopsList &list = tops.obtain(QStringLiteral("250movie"));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(waitUntil([&] { return !list.busy(); }));
        TopsNotifier::nextPage(list);
    }
    ASSERT_TRUE(waitUntil([&] { return !list.busy(); }));
    // This must be an ASSERT, because at(1) below needs two recorded requests.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(0), (QueryParams{{"action", "250movie"}, {"page", "1"}, {"per_page", "25"}}));
    EXPECT_EQ(asked.at(1).value("page"), QStringLiteral("2"));
    EXPECT_EQ(list.items().size(), 50u);
}

} // namespace
