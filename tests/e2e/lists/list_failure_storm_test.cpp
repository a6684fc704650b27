// Failure storms: every variant of the paged list, configured as the
// program's lists configure it, held at the bottom of its grid over real HTTP
// while the service fails one page (an error status, a refused connection, or
// no answer within a short test-only time-out). However often the grid
// reports its end, the failed page is asked for at most twice; the user's
// retry brings it once the service is back.
#include "core/api/api_base_core.h"
#include "core/api/api_page_fetcher.h"
#include "core/repositories/cast/cast_archive_notifier.h"
#include "core/repositories/collections/archive_notifier.h"
#include "core/repositories/collections/collection_archive_notifier.h"
#include "core/repositories/collections/my_archive_notifier.h"
#include "core/repositories/collections/watchlist_notifier.h"
#include "core/repositories/comments/comments_notifier.h"
#include "core/repositories/search/complex_search_notifier.h"
#include "core/repositories/seen/seen_notifier.h"
#include "core/repositories/tops/tops_notifier.h"
#include "core/state/busy_indicator.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "loopback_http_server.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

using testsupport::await;
using testsupport::waitUntil;

namespace {

using Controller = ListController<int>;

// The order matters: operator<< uses the value as an index into its array of names, so a new or
// moved fault needs the same change there.
enum class Fault { Status500, Refused, Timeout };

struct RealList {
    const char *name;
    ListConfig config;
};

// One list of each kind the program configures, covering every merge rule,
// end rule and overlay rule in use.
std::vector<RealList> realLists() {
    return {
        {"search", ComplexSearchNotifier::listConfig()},
        {"people_archive", CastArchiveNotifier::listConfig()},
        {"top", TopsNotifier::listConfig()},
        {"collection_archive", CollectionArchiveNotifier::listConfig()},
        {"list_archive", ArchiveNotifier::listConfig()},
        {"user_marks", WatchlistNotifier::listConfig()},
        {"user_list", MyArchiveNotifier::listConfig()},
        {"seen", SeenNotifier::listConfig({})},
        {"comments", CommentsNotifier::listConfig()},
    };
}

struct Case {
    RealList list;
    Fault fault;
    int failingPage;
};

// Also supplies the test's name, which gtest limits to letters, digits and underscores and wants
// unique within the suite. The list "top" timing out on page 2 prints as top_page2_timeout.
std::ostream &operator<<(std::ostream &out, const Case &c) {
    const char *faults[] = {"500", "refused", "timeout"};
    return out << c.list.name << "_page" << c.failingPage << "_" << faults[int(c.fault)];
}

// Each list meets each fault on page 1. The page 2 cases are left out for lists whose end rule is
// OnePageOnly, since a second page is not expected of them.
std::vector<Case> cases() {
    std::vector<Case> out;
    for (const RealList &list : realLists()) {
        for (Fault fault : {Fault::Status500, Fault::Refused, Fault::Timeout}) {
            out.push_back({list, fault, 1});
            if (list.config.end != EndRule::OnePageOnly)
                out.push_back({list, fault, 2});
        }
    }
    return out;
}

// Items are page * 100 + index, so a page's items can be told apart.
ListPage<int> parsePage(const nlohmann::ordered_json &data) {
    ListPage<int> page;
    const int number = data.value("page", 0);
    // A missing list throws here, while a missing page number merely reads as 0. The contents of
    // the entries are ignored; their count decides how many items come out, so page 2 with three
    // entries gives 200, 201 and 202.
    const auto &list = data.at("list");
    for (int i = 0; i < int(list.size()); ++i)
        page.items.push_back(number * 100 + i);
    return page;
}

class ListFailureStorm : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        BusyIndicator::instance().dismiss();
        ApiBaseCore::setTimeoutsForTesting(std::chrono::milliseconds(2000), std::chrono::milliseconds(250));
        useAddress(server.url(QStringLiteral("/win/3/")));
    }
    void TearDown() override {
        // The setter is static, so without this the short limits would stay in force for tests run
        // later in the same process.
        ApiBaseCore::setTimeoutsForTesting(std::chrono::milliseconds(30000), std::chrono::milliseconds(30000));
        BusyIndicator::instance().dismiss();
    }

    // Waits for the save to finish, so the address is stored before the test sends its next
    // request.
    static void useAddress(const QString &address) {
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL), address.toStdString()));
    }
    // An address on this machine where nothing listens: connections are refused.
    static QString refusingAddress() {
        // Listening without a port number lets the system pick a free one. The port has to be read
        // before close(), because a closed QTcpServer reports port 0.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1/win/3/").arg(port);
    }

    // A refusal is made by pointing the client at another address while the server keeps running.
    // The other two faults set a flag that the server's handler looks up on each request, so
    // either way the failure can begin in the middle of a test.
    void startFailing() {
        if (GetParam().fault == Fault::Refused)
            useAddress(refusingAddress());
        else
            failing = true;
    }
    // Undoes both ways of failing, whichever was used, so the test needs no branch here.
    void recover() {
        failing = false;
        useAddress(server.url(QStringLiteral("/win/3/")));
    }

    int asked(int page) const {
        int count = 0;
        for (const auto &request : server.requests())
            count += pageOf(request) == page;
        return count;
    }
    // The client sends the page as a string inside a JSON body. Parsing runs with exceptions off:
    // a body that is not a JSON object gives -1 and an object without a page gives 0, and neither
    // matches the pages 1 and 2 that the cases fail.
    static int pageOf(const LoopbackHttpServer::Request &request) {
        const auto body = nlohmann::ordered_json::parse(request.body.toStdString(), nullptr, false);
        return body.is_object() ? QString::fromStdString(body.value("page", std::string())).toInt() : -1;
    }

    // A grid held at its end: it reports the end whenever the list changes
    // and on every scroll tick, for `window`.
    void holdAtTheEnd(Controller &list, std::chrono::milliseconds window) {
        QTimer tick;
        // At 2 ms a tick, a window of 400 ms holds up to about 200 reports of the end, besides
        // those sent on each change of the list.
        tick.setInterval(2);
        QObject::connect(&tick, &QTimer::timeout, [&] { list.nextPage(true); });
        // The timer is the context object of both connections, so they end when it goes out of
        // scope on return and no later change calls a lambda holding dead references.
        QObject::connect(list.notifier(), &StateNotifier::changed, &tick, [&] { list.nextPage(true); });
        tick.start();
        QElapsedTimer clock;
        clock.start();
        // The condition depends on the clock alone. The second argument is just an upper limit,
        // twice the window so that it does not cut the hold short.
        waitUntil([&] { return clock.elapsed() >= window.count(); }, window * 2);
    }

    // The number of items in each page served. The closing checks of the test count on it: two
    // full pages of 10 must give 20 items.
    int full() const { return GetParam().list.config.pageSize.value_or(10); }

    // The handler reads the flag and the test's parameter afresh for each request, so
    // startFailing() and recover() act from the next request on. Pages other than the failing one
    // are still answered in full.
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request &request) {
        const int page = pageOf(request);
        if (failing && page == GetParam().failingPage) {
            LoopbackHttpServer::Response response;
            if (GetParam().fault == Fault::Timeout)
                response.neverAnswer = true;
            else
                response.status = 500;
            return response;
        }
        // The page number is echoed because parsePage builds the item values from it.
        nlohmann::ordered_json body{{"stat", "ok"}, {"page", page}, {"list", nlohmann::ordered_json::array()}};
        for (int i = 0; i < full(); ++i)
            body["list"].push_back(nlohmann::ordered_json::object());
        return LoopbackHttpServer::Response{200, QByteArray::fromStdString(body.dump())};
    }};
    bool failing = false;
};

// Runs in three stages: load until the chosen page fails, hold the grid at its end and count the
// requests, then recover and retry. Each stage waits for the list to stop being busy, as the state
// and counts are settled only then.
TEST_P(ListFailureStorm, AFailedPageIsAskedForAtMostTwiceThenTheRetryBringsIt) {
    const Case &c = GetParam();
    // What the list sends, refused connections included.
    int sentForFailingPage = 0;
    auto fetcher = apiPageFetcher<int, std::monostate>(QString::fromLatin1(c.list.name),
                                                        QStringLiteral("Failed to load"), &parsePage);
    // Counting happens before the request is handed to the fetcher, so attempts that fail to
    // connect are included. The lambda refers to the counter and the fetcher, which are declared
    // before the list and therefore outlive it.
    Controller list(c.list.config, QueryParams{{"action", "storm"}},
                    [&](QueryParams params) -> QCoro::Task<ListPage<int>> {
                        if (params.value("page").toInt() == c.failingPage)
                            ++sentForFailingPage;
                        return fetcher(std::move(params));
                    });
    // A failing first page needs the fault in place before the first fetch. For page 2 the first
    // page must arrive intact, so the fault starts later, just before nextPage.
    if (c.failingPage == 1)
        startFailing();
    list.fetchData(true);
    ASSERT_TRUE(waitUntil([&] { return !list.busy(); }));
    if (c.failingPage > 1) {
        ASSERT_EQ(list.state(), LoadState::Ready);
        startFailing();
        list.nextPage(true);
    }
    ASSERT_TRUE(waitUntil([&] { return !list.busy(); }));
    holdAtTheEnd(list, std::chrono::milliseconds(400));
    ASSERT_TRUE(waitUntil([&] { return !list.busy(); }));

    EXPECT_EQ(list.state(), LoadState::Failed);
    // Page 2 gets its first attempt plus one more while the grid keeps reporting its end. A failed
    // page 1 is not asked for again by those reports, so its count stays at 1.
    EXPECT_EQ(sentForFailingPage, c.failingPage > 1 ? 2 : 1);
    EXPECT_LE(sentForFailingPage, 2);
    // A later page that fails leaves a retry tail under the items already loaded; a failed first
    // page has no tail.
    EXPECT_EQ(list.tail(), c.failingPage > 1 ? ListTail::Retry : ListTail::None);
    EXPECT_FALSE(BusyIndicator::instance().isShowing());
    if (c.fault != Fault::Refused) { // refused requests never reach the server
        EXPECT_EQ(asked(c.failingPage), sentForFailingPage);
    }

    recover();
    list.retry(true);
    ASSERT_TRUE(waitUntil([&] { return !list.busy(); }));
    // The retry costs exactly one request more: the third for page 2, the second for page 1.
    EXPECT_EQ(sentForFailingPage, (c.failingPage > 1 ? 2 : 1) + 1);
    EXPECT_EQ(list.state(), LoadState::Ready);
    EXPECT_EQ(list.tail(), ListTail::None);
    ASSERT_FALSE(list.items().empty());
    // The last item identifies the page it came from: with 10 items a page, page 2 ends in 2 * 100
    // + 10 - 1 = 209. The size check below adds that the earlier page was kept and nothing was
    // loaded twice.
    EXPECT_EQ(list.items().back(), c.failingPage * 100 + full() - 1) << "the failed page arrived";
    EXPECT_EQ(int(list.items().size()), c.failingPage * full());
}

INSTANTIATE_TEST_SUITE_P(RealLists, ListFailureStorm, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

} // namespace
