/*
 * Runs the search code end to end against a small HTTP server on loopback. SearchService stores
 * its own address as the application URL, records each request body and answers with generated
 * titles, so a test can check both what was sent and what was made of the answer. The tests cover
 * the request body, paging, the lifetime of watched lists, the caching of filter fields and the
 * stored history. A service has to exist before the first request of its test.
 */
#include "core/repositories/search/complex_search_notifier.h"
#include "core/repositories/search/filter_categories_provider.h"
#include "core/repositories/search/search_history.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "loopback_http_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;
using testsupport::await;
using testsupport::waitUntil;

namespace {

// A search service on loopback that keeps every body it was sent and
// answers `total` titles in pages of the asked size.
class SearchService {
public:
    // The handler captures this and uses bodies and failNext. Both are declared before _server, so
    // they are built before it and outlive it.
    explicit SearchService(int total)
        : _server([this, total](const LoopbackHttpServer::Request &request) {
              // The false argument turns off parse exceptions. An empty or malformed body becomes
              // a discarded value and is then replaced by an empty object, since value() below
              // throws on anything that is not an object.
              Json body = Json::parse(request.body.toStdString(), nullptr, false);
              if (!body.is_object())
                  body = Json::object();
              bodies.push_back(body);
              // Fails one request to whichever endpoint comes next, then resets itself. The body
              // has already been recorded by then.
              if (failNext) {
                  failNext = false;
                  return LoopbackHttpServer::Response{500, "{}"};
              }
              if (request.target.contains("search_fields")) {
                  const Json fields = {{"genre", Json::array({{{"text", "درام"}, {"key", 1}}})}};
                  return LoopbackHttpServer::Response{200, QByteArray::fromStdString(fields.dump())};
              }
              // Both numbers are expected as text; the defaults serve requests that carry no
              // paging keys.
              const int page = std::stoi(body.value("page", std::string("1")));
              const int perPage = std::stoi(body.value("per_page", std::string("20")));
              Json results = Json::array();
              // With 45 titles, page 3 of 20 runs from 40 up to min(45, 60), giving five results
              // with ids 1040 to 1044. A page past the end gives an empty list.
              for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
                  results.push_back({{"id", 1000 + i}, {"title_en", "T" + std::to_string(i)}});
              const Json answer = {{"found", total}, {"results", results}};
              return LoopbackHttpServer::Response{200, QByteArray::fromStdString(answer.dump())};
          }) {
        // Awaited inside the constructor, so the address is in the store before a test sends
        // anything.
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                      _server.url(QStringLiteral("/win/3/")).toStdString()));
    }
    // Matches by substring, so an endpoint whose name begins with the given text is counted too.
    int requestsTo(const QByteArray &endPoint) const {
        int n = 0;
        for (const auto &r : _server.requests())
            n += r.target.contains("/" + endPoint) ? 1 : 0;
        return n;
    }

    std::vector<Json> bodies;
    bool failNext = false;

private:
    LoopbackHttpServer _server;
};

// Each case sends one kind of parameter through SearchQueries::search() and compares the whole
// body, so an extra key such as page would fail the test.
TEST(SearchRequest, CarriesTheTextAndEveryFilterKindAsText) {
    SearchService service(3);
    const struct {
        const char *name;
        QueryParams params;
        Json expected; // the body's search keys
    } cases[] = {
        {"text normalised", {{"text", QStringLiteral(" كتـاب  قديمي ")}}, {{"text", "کتاب قدیمی"}}},
        {"type", {{"type", "series"}}, {{"type", "series"}}},
        {"type2", {{"type2", "dub"}}, {{"type2", "dub"}}},
        {"options",
         {{"genre", "3"}, {"country", "2"}, {"language", "12"}, {"imdb", "7"}, {"sort", "2"}},
         {{"country", "2"}, {"genre", "3"}, {"imdb", "7"}, {"language", "12"}, {"sort", "2"}}},
        {"years in Latin digits",
         {{"year_from", QStringLiteral("۱۹۲۰")}, {"year_to", QStringLiteral("١٩٥٠")}},
         {{"year_from", "1920"}, {"year_to", "1950"}}},
        {"switches",
         {{"onlineplay", "1"}, {"dub", "0"}, {"sub", "1"}, {"ensub", "0"}, {"4k", "1"}},
         {{"4k", "1"}, {"dub", "0"}, {"ensub", "0"}, {"onlineplay", "1"}, {"sub", "1"}}},
    };
    for (const auto &c : cases) {
        // The service is shared by the cases, so earlier bodies must go before the count of one is
        // checked.
        service.bodies.clear();
        const SearchDataModel answer = await(SearchQueries::search(c.params));
        EXPECT_EQ(answer.results.size(), 3) << c.name;
        ASSERT_EQ(service.bodies.size(), 1u) << c.name;
        // Equality of ordered_json objects depends on key order, which is why the expected keys
        // are listed alphabetically.
        EXPECT_EQ(service.bodies.front(), c.expected) << c.name << ": " << service.bodies.front().dump();
    }
}

TEST(SearchList, PagesTwentyAtATimeUntilAShortPageAndThenStops) {
    SearchService service(45);
    ComplexSearchNotifier notifier;
    const ParamsKey key = makeParamsKey({{QStringLiteral("type"), QStringLiteral("movie")}});
    SearchList &list = notifier.obtain(key);
    // Must live to the end of the test: without a watcher the list is discarded, and list is a
    // reference to it.
    auto watch = list.watch();
    ASSERT_TRUE(waitUntil([&] { return list.state() == LoadState::Ready; }));
    EXPECT_EQ(list.items().size(), 20u);
    EXPECT_EQ(list.record().totals.found, 45);
    EXPECT_EQ(service.bodies.back(), Json({{"page", "1"}, {"per_page", "20"}, {"type", "movie"}}));

    // Page 2 adds 20 titles to reach 40, and page 3 adds the last five to reach 45.
    for (int expected : {40, 45}) {
        await(ComplexSearchNotifier::nextPage(list, false));
        EXPECT_EQ(int(list.items().size()), expected);
    }
    EXPECT_EQ(service.bodies.back().value("page", ""), "3");
    EXPECT_EQ(list.items().back().id, 1044);
    EXPECT_FALSE(list.hasMore());

    const std::size_t sent = service.bodies.size();
    // Neither value of the flag gets past the end of the list.
    await(ComplexSearchNotifier::nextPage(list, true));
    await(ComplexSearchNotifier::nextPage(list, false));
    EXPECT_EQ(service.bodies.size(), sent) << "the end was reached: no more requests";
}

TEST(SearchList, IsDiscardedWhenTheLastWatcherLeaves) {
    SearchService service(5);
    ComplexSearchNotifier notifier;
    const ParamsKey key = makeParamsKey({{QStringLiteral("text"), QStringLiteral("a")}});
    {
        // Both calls obtain the same list, which now has two watchers. Releasing the first keeps
        // it, and the end of the block releases the second.
        auto first = notifier.obtain(key).watch();
        auto second = notifier.obtain(key).watch();
        ASSERT_TRUE(waitUntil([&] { return notifier.find(key)->state() == LoadState::Ready; }));
        first.release();
        EXPECT_NE(notifier.find(key), nullptr);
    }
    EXPECT_EQ(notifier.find(key), nullptr);
    // An equal map built anew is another list: screens own their maps.
    const ParamsKey same = makeParamsKey(*key);
    auto watch = notifier.obtain(same).watch();
    EXPECT_EQ(notifier.size(), 1u);
}

// Three reads cause two requests: the first fails, the second asks again and succeeds, and the
// third is answered from the kept result.
TEST(FilterCategoriesRead, AFailureIsNotKeptAndASuccessIs) {
    SearchService service(0);
    service.failNext = true;
    FilterCategoriesProvider provider;
    EXPECT_ANY_THROW(await(provider.read()));
    EXPECT_EQ(service.requestsTo("search_fields"), 1);

    const FilterCategoryDataModel fields = await(provider.read());
    EXPECT_EQ(service.requestsTo("search_fields"), 2) << "the failure was asked again";
    ASSERT_EQ(fields.genre.size(), 1);
    EXPECT_EQ(fields.genre.at(0).text, QStringLiteral("درام"));

    await(provider.read());
    EXPECT_EQ(service.requestsTo("search_fields"), 2) << "a success is kept";
}

TEST(SearchHistoryStore, SurvivesInTheStore) {
    // The store may hold entries from earlier tests, which would break the exact comparison below.
    await(SearchHistory::clear());
    await(SearchHistory::add(QStringLiteral("Nosferatu")));
    await(SearchHistory::add(QStringLiteral("كتاب")));
    ASSERT_TRUE(LocalStorageCore::flush());
    EXPECT_EQ(await(SearchHistory::read()),
              QStringList({QStringLiteral("کتاب"), QStringLiteral("Nosferatu")}));
    // Reading the raw value shows the stored form: a plain array, newest first, with the text
    // already normalised.
    const Json stored = await(LocalStorageCore().read(QString::fromLatin1(StoreKeys::searchHistory)));
    EXPECT_EQ(stored, Json::array({"کتاب", "Nosferatu"}));
}

} // namespace
