// Prints the time per request of ApiBaseCore (signed in: store reads, token
// in address and body, JSON encode/parse, time-out watchdog) and of a bare
// QNetworkAccessManager POST of the same body to the same loopback server,
// and their ratio. Rounds alternate so machine noise hits both alike.
#include "bench_report.h"
#include "core/api/api_base_core.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "loopback_server.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRequests = 300;
// With seven rounds, an odd number, the middle sorted value is a measured round and not a mean of
// two.
constexpr int kRounds = 7;
const QByteArray kAnswer = R"({"stat":"ok","items":[{"id":1,"name":"a"},{"id":2,"name":"b"}],"totalpage":3})";

// A new client is created for each request, so the cost of create() is part of the figure. The
// total is divided by the requests and then by 1000 to give microseconds: 60,000,000 ns over 300
// requests is 200 us.
QCoro::Task<double> clientRound() {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRequests; ++i) {
        ApiBaseCore api = co_await ApiBaseCore::create();
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        body["page"] = "1";
        body["per_page"] = "20";
        const nlohmann::ordered_json data =
            co_await api.postHTTP(QStringLiteral("user_marks"), std::move(body));
        // Anything but an object stops the benchmark, because a failed request would be timed as
        // if it were a real one. kAnswer must therefore stay a JSON object.
        if (!data.is_object())
            std::abort();
    }
    co_return double(timer.nsecsElapsed()) / kRequests / 1000.0;
}

// The address is taken by value so that the coroutine frame owns it across every co_await. The
// manager is only pointed to and must outlive the round.
QCoro::Task<double> bareRound(QNetworkAccessManager *manager, QString url) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRequests; ++i) {
        QNetworkRequest request{QUrl(url)};
        request.setRawHeader("Content-Type", "application/json");
        // These are the same two fields clientRound() sends; change both together or the ratio
        // compares different requests.
        QNetworkReply *reply = manager->post(request, QByteArray(R"({"page":"1","per_page":"20"})"));
        co_await reply;
        // Deletion waits for the event loop, and nothing suspends before readAll(), so the reply
        // can still be read below.
        reply->deleteLater();
        if (reply->readAll().isEmpty())
            std::abort();
    }
    co_return double(timer.nsecsElapsed()) / kRequests / 1000.0;
}

QCoro::Task<void> run(LoopbackServer *server) {
    // The address, tokens and user id must be stored before the first clientRound(), which is
    // given none of them. The bare address below repeats the same token and id by hand.
    co_await LocalStorageCore().save(StoreKeys::appURL, server->baseUrl().toStdString());
    co_await JwtTokenHelper().saveNewJwtTokens("eyJhbGciOi.J9eyJzdWIiOiIx.SflKxwRJSMeKKF2QT4fw", "r");
    co_await LocalStorageCore().save(StoreKeys::userID, 125);
    QNetworkAccessManager bare;
    const QString url =
        server->baseUrl() + "user_marks?token=eyJhbGciOi.J9eyJzdWIiOiIx.SflKxwRJSMeKKF2QT4fw&user_id=125";
    co_await bareRound(&bare, url); // warm-up: connections, TLS-less sockets, caches
    co_await clientRound();
    std::vector<double> client, plain;
    for (int round = 0; round < kRounds; ++round) {
        plain.push_back(co_await bareRound(&bare, url));
        client.push_back(co_await clientRound());
    }
    std::sort(client.begin(), client.end());
    std::sort(plain.begin(), plain.end());
    // Index 7 / 2 = 3 is the fourth of seven sorted rounds, so one slow round can't shift the
    // result much.
    const double c = client[kRounds / 2], p = plain[kRounds / 2];
    std::printf("bare QNetworkAccessManager: %.1f us/request (median of %d rounds x %d)\n", p, kRounds,
                kRequests);
    std::printf("ApiBaseCore (signed in):    %.1f us/request\n", c);
    std::printf("ratio client/bare: %.2fx (goal <= 1.20x)\n", c / p);
    bench::reportFigure("api: client request vs bare network manager", c, p, "us", bench::Goal::ratioAtMost(1.2));
}

} // namespace

int main(int argc, char **argv) {
    // Being declared first, the folder is removed last, after the server and the application are
    // gone.
    QTemporaryDir home; // never touch the real user's store
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Tarnix");
    QCoreApplication::setApplicationName("tarnix-bench");
    qputenv("QT_LOGGING_RULES", "*.info=false");
    qSetMessagePattern("");
    // The lambda captures nothing, which lets it convert to the plain function pointer Qt takes.
    // Other messages go to stderr, apart from the figures on stdout.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtInfoMsg) // the per-request timing lines would dominate
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    LoopbackServer server([](const LoopbackServer::Request &) {
        return LoopbackServer::Answer{LoopbackServer::Answer::Mode::Respond, 200, kAnswer};
    });
    // The event loop runs here until run() ends, so the server on this stack frame outlives the
    // pointer passed in.
    QCoro::waitFor(run(&server));
    return 0;
}
