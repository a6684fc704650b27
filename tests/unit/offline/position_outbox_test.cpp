// Positions played offline: kept on disk as they change, sent oldest first
// and once when the service answers, and never written over a position the
// service got from somewhere else meanwhile.
#include "core/playback/position_outbox.h"
#include "play_time_body.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

using testsupport::playTimeBody;

// A stand-in for the service kept in memory: its positions by "id|s|e", what
// it was sent, and whether it can be reached.
struct FakeService {
    QHash<QString, qint64> positions;
    QList<Json> received;
    bool reachable = true;
    int refuseId = 0;
    int brokenId = 0; // this title's own exchange fails

    PositionOutbox::Fetch fetch() {
        return [this](QString id, QString s, QString e) -> QCoro::Task<std::optional<qint64>> {
            if (!reachable)
                throw std::runtime_error("unreachable");
            if (id.toInt() == brokenId)
                throw std::runtime_error("this title's record is broken");
            const QString key = id + u'|' + s + u'|' + e;
            co_return positions.contains(key) ? std::optional<qint64>(positions.value(key)) : std::nullopt;
        };
    }
    PositionOutbox::Send send() {
        return [this](Json body) -> QCoro::Task<bool> {
            if (!reachable)
                throw std::runtime_error("unreachable");
            const QString id = QString::fromStdString(body["id"].get<std::string>());
            if (id.toInt() == refuseId)
                co_return false;
            received << body;
            const QString s = body.contains("s") ? QString::fromStdString(body["s"].get<std::string>()) : QString();
            const QString e = body.contains("e") ? QString::fromStdString(body["e"].get<std::string>()) : QString();
            positions.insert(id + u'|' + s + u'|' + e, body["current"].get<qint64>());
            co_return true;
        };
    }
};

class PositionOutboxTest : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override { PositionOutbox::resetForTesting(dir.filePath(QStringLiteral("unused.json"))); }
    // As at the next start of the program (or after a crash: nothing is saved at exit).
    void restart() {
        PositionOutbox::resetForTesting(dir.filePath(QStringLiteral("positions.json")), service.fetch(), service.send(),
                                        [this] { return answer(account); });
    }
    static PositionOutbox &outbox() { return PositionOutbox::instance(); }
    // A coroutine of its own with the value by parameter: a capturing lambda
    // that is itself a coroutine reads its captures from a closure that a
    // std::function may have moved.
    static QCoro::Task<QString> answer(QString value) { co_return value; }
    int flush() { return testsupport::await(outbox().flush()); }

    QTemporaryDir dir;
    FakeService service;
    QString account = QStringLiteral("7"); // who is signed in
};

} // namespace

TEST_F(PositionOutboxTest, ReportsSurviveARestartAndGoOldestFirstAndOnce) {
    outbox().observe(QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("2"), 40);
    outbox().add(playTimeBody("2001", "1", "2", 50));
    outbox().add(playTimeBody("1001", "", "", 120));
    outbox().add(playTimeBody("2001", "1", "2", 55)); // the same episode later: replaces the first, now the newest
    restart();
    ASSERT_EQ(outbox().pending().size(), 2);
    EXPECT_EQ(outbox().position(QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("2")), 55);

    service.positions.insert(QStringLiteral("2001|1|2"), 40);
    EXPECT_EQ(flush(), 2);
    ASSERT_EQ(service.received.size(), 2);
    EXPECT_EQ(service.received[0]["id"], "1001");
    EXPECT_EQ(service.received[1]["current"], 55);
    EXPECT_TRUE(outbox().pending().isEmpty());
    restart();
    EXPECT_TRUE(outbox().pending().isEmpty());
    EXPECT_EQ(flush(), 0);
    EXPECT_EQ(service.received.size(), 2);
}

TEST_F(PositionOutboxTest, APositionTheServiceGotElsewhereMeanwhileIsKept) {
    // Known: 40 when the download was made. Another device moved it to 300 since.
    outbox().observe(QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("2"), 40);
    service.positions.insert(QStringLiteral("2001|1|2"), 300);
    outbox().add(playTimeBody("2001", "1", "2", 55));
    // Never seen by this program and the service has one: theirs stands too.
    service.positions.insert(QStringLiteral("1002||"), 90);
    outbox().add(playTimeBody("1002", "", "", 10));
    // Never seen and the service has none: ours goes.
    outbox().add(playTimeBody("1003", "", "", 20));

    EXPECT_EQ(flush(), 1);
    ASSERT_EQ(service.received.size(), 1);
    EXPECT_EQ(service.received[0]["id"], "1003");
    EXPECT_EQ(service.positions.value(QStringLiteral("2001|1|2")), 300);
    EXPECT_EQ(service.positions.value(QStringLiteral("1002||")), 90);
    EXPECT_TRUE(outbox().pending().isEmpty());
}

TEST_F(PositionOutboxTest, AnUnreachableServiceKeepsEverythingForTheNextTry) {
    outbox().add(playTimeBody("1003", "", "", 20));
    outbox().add(playTimeBody("1004", "", "", 30));
    service.reachable = false;
    EXPECT_EQ(flush(), 0);
    EXPECT_EQ(outbox().pending().size(), 2);

    service.reachable = true;
    service.refuseId = 1003; // refused for good: not tried again
    EXPECT_EQ(flush(), 1);
    EXPECT_TRUE(outbox().pending().isEmpty());
    ASSERT_EQ(service.received.size(), 1);
    EXPECT_EQ(service.received[0]["id"], "1004");
}

TEST_F(PositionOutboxTest, ADamagedFileStartsEmpty) {
    QFile file(dir.filePath(QStringLiteral("positions.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"pending": [{"body": {"id": "1001", "current": 5}, "at": "x"}, {"body": 4}, 7], "known": [1)");
    file.close();
    restart();
    EXPECT_TRUE(outbox().pending().isEmpty());
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("positions.json.corrupt-*")});
    ASSERT_EQ(aside.size(), 1) << "the damaged file is kept, not written over";
    QFile kept(dir.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().startsWith(R"({"pending": [{"body": {"id": "1001")"));
    outbox().add(playTimeBody("1001", "", "", 5));
    restart();
    EXPECT_EQ(outbox().pending().size(), 1);
}

TEST_F(PositionOutboxTest, AReportWaitsForTheAccountThatMadeIt) {
    outbox().add(playTimeBody("1003", "", "", 20), QStringLiteral("7"));
    outbox().add(playTimeBody("1004", "", "", 30), QStringLiteral("8"));
    account.clear(); // signed out (a session that ended, or a sign-out)
    EXPECT_EQ(flush(), 0);
    EXPECT_EQ(outbox().pending().size(), 2);
    account = QStringLiteral("8");
    restart(); // and it survives a restart with its account
    EXPECT_EQ(flush(), 1);
    ASSERT_EQ(service.received.size(), 1);
    EXPECT_EQ(service.received[0]["id"], "1004");
    account = QStringLiteral("7");
    EXPECT_EQ(flush(), 1);
    EXPECT_EQ(service.received.last()["id"], "1003");
    EXPECT_TRUE(outbox().pending().isEmpty());
}

TEST_F(PositionOutboxTest, OneFailingReportDoesNotHoldUpTheOthers) {
    outbox().add(playTimeBody("1003", "", "", 20));
    outbox().add(playTimeBody("1004", "", "", 30));
    service.brokenId = 1003;
    EXPECT_EQ(flush(), 1);
    ASSERT_EQ(service.received.size(), 1);
    EXPECT_EQ(service.received[0]["id"], "1004");
    ASSERT_EQ(outbox().pending().size(), 1) << "the failing one waits for the next try";
    service.brokenId = 0;
    EXPECT_EQ(flush(), 1);
    EXPECT_TRUE(outbox().pending().isEmpty());
}

TEST_F(PositionOutboxTest, APositionThisProgramDeliveredItselfIsNotSomeoneElses) {
    // The title page still shows 40 while this program's own report moved the service to 100.
    outbox().observe(QStringLiteral("1001"), QString(), QString(), 40);
    outbox().delivered(playTimeBody("1001", "", "", 100));
    service.positions.insert(QStringLiteral("1001||"), 100);
    outbox().observe(QStringLiteral("1001"), QString(), QString(), 40); // a download made from that page
    outbox().add(playTimeBody("1001", "", "", 150));                    // then watched offline
    restart();
    EXPECT_EQ(flush(), 1);
    EXPECT_EQ(service.positions.value(QStringLiteral("1001||")), 150);
}
