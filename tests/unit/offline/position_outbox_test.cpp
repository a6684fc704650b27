// Positions played offline: kept on disk as they change, sent oldest first
// and once when the service answers, and never written over a position the
// service got from somewhere else meanwhile.
#include "core/playback/position_outbox.h"
#include "play_time_body.h"
#include "test_support.h"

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

    PositionOutbox::Fetch fetch() {
        return [this](QString id, QString s, QString e) -> QCoro::Task<std::optional<qint64>> {
            if (!reachable)
                throw std::runtime_error("unreachable");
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
    void restart() { PositionOutbox::resetForTesting(dir.filePath(QStringLiteral("positions.json")), service.fetch(), service.send()); }
    static PositionOutbox &outbox() { return PositionOutbox::instance(); }
    int flush() { return testsupport::await(outbox().flush()); }

    QTemporaryDir dir;
    FakeService service;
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
    outbox().add(playTimeBody("1001", "", "", 5));
    restart();
    EXPECT_EQ(outbox().pending().size(), 1);
}
