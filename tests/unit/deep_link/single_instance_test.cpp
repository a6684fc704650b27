/*
 * Drives SingleInstance over real local sockets: who may own a server name, and which byte streams
 * count as a message. A test takes its own name from freshName(), starts listening, attaches a
 * QSignalSpy and then lets sendRaw() play the second program start with bytes built by frame(). A
 * good message yields both a single 0x06 byte and one messageReceived signal; a bad one yields
 * neither. The spy must exist before sendRaw() runs, or the signal would be missed.
 */
#include "platform/os/single_instance.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// The counter is shared by all tags and grows with each call, so two tests in one process never
// meet on the same server, even with the same tag.
QString freshName(const char *tag) {
    static int counter = 0;
    return SingleInstance::serverNameFor(testsupport::scratchDir() + QStringLiteral("/%1-%2").arg(tag).arg(++counter));
}

// Builds the wire form: a four-byte big-endian length, then the payload. The length is passed
// separately so that a test can lie about it: frame("ab", 1) gives 00 00 00 01 61 62.
QByteArray frame(const QByteArray &payload, quint32 declared) {
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(declared, out.data());
    return out + payload;
}

// What one peer got from the instance: its answer bytes, and whether the
// instance hung up.
struct PeerResult {
    QByteArray answer;
    bool closed = false;
};

// This peer never hangs up first. It returns once the instance closes the connection, so the
// answer is complete by then, and an instance that leaves a peer hanging fails the test after 20
// seconds.
PeerResult sendRaw(const QString &name, const QByteArray &bytes) {
    QLocalSocket socket;
    PeerResult result;
    QObject::connect(&socket, &QLocalSocket::readyRead, [&] { result.answer += socket.readAll(); });
    QObject::connect(&socket, &QLocalSocket::disconnected, [&] { result.closed = true; });
    socket.connectToServer(name);
    // Also stops on closed, since the instance may hang up before the connected state is seen
    // here.
    EXPECT_TRUE(testsupport::waitUntil([&] { return socket.state() == QLocalSocket::ConnectedState || result.closed; }));
    socket.write(bytes);
    EXPECT_TRUE(testsupport::waitUntil([&] { return result.closed; }, std::chrono::seconds(20)));
    return result;
}

TEST(SingleInstanceNames, FollowTheDataFolder) {
    const QString a = SingleInstance::serverNameFor(QStringLiteral("/home/a/.local/share/Tarnix/tarnix"));
    EXPECT_EQ(a, SingleInstance::serverNameFor(QStringLiteral("/home/a/.local/share/Tarnix/tarnix")));
    EXPECT_NE(a, SingleInstance::serverNameFor(QStringLiteral("/home/b/.local/share/Tarnix/tarnix")));
    EXPECT_TRUE(a.startsWith(QLatin1String("tarnix-")));
    EXPECT_FALSE(a.contains(u'/'));
}

// Nobody has listened on this fresh name, so handOver() must return false and not claim that the
// link was passed on.
TEST(SingleInstanceHandOver, FailsAtOnceWhenNoInstanceRuns) {
    const SingleInstance sender(freshName("none"));
    EXPECT_FALSE(sender.handOver(QStringLiteral("tarnix://title/1"), 2000));
}

// The message sent after the refusal shows that the second listen() did not remove or take over
// the socket of the first.
TEST(SingleInstanceListen, ASecondListenerOnTheSameNameIsRefusedAndTheFirstKeepsWorking) {
    const QString name = freshName("twice");
    SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    SingleInstance second(name);
    EXPECT_FALSE(second.listen());

    QSignalSpy received(&first, &SingleInstance::messageReceived);
    const PeerResult peer = sendRaw(name, frame("tarnix://play/9", 15));
    EXPECT_EQ(peer.answer, QByteArray(1, 0x06));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("tarnix://play/9"));
}

#if defined(Q_OS_UNIX)
TEST(SingleInstanceListen, ASocketFileLeftByACrashDoesNotStopTheNextInstance) {
    const QString name = freshName("stale");
    // On Unix, QLocalServer puts a plain name in the temporary folder, so this is the file that
    // listen() will run into.
    const QByteArray path = QFile::encodeName(QDir::tempPath() + u'/' + name);
    // Bind a socket and close it without removing its file, as a crash would.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, to leave room for the ending zero that the cleared structure supplies after
    // the copied path.
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    // Without the leftover file the rest would pass and prove nothing.
    ASSERT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(path)));

    SingleInstance instance(name);
    ASSERT_TRUE(instance.listen());
    QSignalSpy received(&instance, &SingleInstance::messageReceived);
    const PeerResult peer = sendRaw(name, frame("tarnix://title/5", 16));
    EXPECT_EQ(peer.answer, QByteArray(1, 0x06));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("tarnix://title/5"));
}
#endif

struct MessageCase {
    const char *name;
    QByteArray bytes;
    bool delivered;
    QString message;
};

class SingleInstanceMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SingleInstanceMessages, AreDeliveredAndAcknowledgedOnlyWhenWellFormed) {
    const QString name = freshName("messages");
    SingleInstance instance(name);
    ASSERT_TRUE(instance.listen());
    QSignalSpy received(&instance, &SingleInstance::messageReceived);

    const PeerResult peer = sendRaw(name, GetParam().bytes);
    if (GetParam().delivered) {
        EXPECT_EQ(peer.answer, QByteArray(1, 0x06));
        ASSERT_EQ(received.count(), 1);
        EXPECT_EQ(received.at(0).at(0).toString(), GetParam().message);
    } else {
        EXPECT_TRUE(peer.answer.isEmpty());
        EXPECT_EQ(received.count(), 0);
    }
}

const QByteArray kLimit(int(SingleInstance::maxMessageBytes), 'a');
const QByteArray kOver(int(SingleInstance::maxMessageBytes) + 1, 'a');

// Limits count bytes of UTF-8: the two Persian digits take two bytes each, hence 15 + 4 = 19. An
// empty payload is a valid message and still raises the signal. The over_the_limit row declares
// its true length, so only its size can refuse it, while 0xFFFFFFFF must be refused from the
// header, as it would turn into -1 in a signed 32-bit integer. The cut_short row sends 6 of 10
// bytes and relies on the instance to give up waiting.
INSTANTIATE_TEST_SUITE_P(
    SingleInstance, SingleInstanceMessages,
    ::testing::Values(
        MessageCase{"link", frame("tarnix://title/1002", 19), true, QStringLiteral("tarnix://title/1002")},
        MessageCase{"empty_argument", frame({}, 0), true, QString()},
        MessageCase{"persian_text", frame(QStringLiteral("tarnix://title/۱۲").toUtf8(), 19), true,
                    QStringLiteral("tarnix://title/۱۲")},
        MessageCase{"at_the_limit", frame(kLimit, SingleInstance::maxMessageBytes), true, QString::fromLatin1(kLimit)},
        MessageCase{"over_the_limit", frame(kOver, SingleInstance::maxMessageBytes + 1), false, QString()},
        MessageCase{"huge_declared_length", frame("x", 0xFFFFFFFFu), false, QString()},
        MessageCase{"invalid_utf8", frame("\xff\xfe\xfd", 3), false, QString()},
        MessageCase{"nul_inside", frame(QByteArray("a\0b", 3), 3), false, QString()},
        MessageCase{"bytes_after_the_message", frame("ab", 1), false, QString()},
        MessageCase{"cut_short", frame("tarnix", 10), false, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
