// The player's desktop integration on a private session bus that the test
// starts itself: MPRIS answers and reports, the screen saver is held and let go.

#include "platform/media/mpris_player.h"
#include "platform/media/screen_saver_inhibitor.h"
#include "private_bus.h"
#include "test_support.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

// A stand-in for the desktop's screen saver.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // The calls in the order they arrived, so a test can check order, count and arguments
    // together.
    QStringList calls;
public slots:
    // The slots are exported by name and signature, so renaming one or changing its argument types
    // takes it off the bus. The returned number is the cookie that the caller must hand back to
    // UnInhibit.
    uint Inhibit(const QString &application, const QString &) {
        calls << QStringLiteral("Inhibit ") + application;
        return 42;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit ") + QString::number(cookie); }
};

} // namespace

TEST_F(PrivateBus, MprisAnswersPlayPauseAndReportsMetadata) {
    // The callbacks below hold references to these locals. They are declared before the player, so
    // they are still there when it is destroyed.
    int playPauses = 0;
    qint64 position = -1;
    MprisPlayer::Controls controls;
    controls.playPause = [&] { ++playPauses; };
    controls.setPosition = [&](qint64 us) { position = us; };
    MprisPlayer player(controls, *service);
    ASSERT_TRUE(player.registered());
    // MPRIS counts lengths in microseconds: 840000000 is 840 seconds, or 14 minutes.
    player.setMetadata(QStringLiteral("Nosferatu"), QStringLiteral("http://127.0.0.1/cover.jpg"), 840000000);
    player.setPlaying(true);

    // Asynchronous calls only: the player answers on this same thread.
    auto call = [&](const QString &method, const QVariantList &arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(MprisPlayer::serviceName, MprisPlayer::objectPath,
                                                              QStringLiteral("org.mpris.MediaPlayer2.Player"), method);
        message.setArguments(arguments);
        // The reply is not looked at; the effect is seen through the callbacks while waitUntil
        // polls.
        client->asyncCall(message);
    };
    call(QStringLiteral("PlayPause"));
    EXPECT_TRUE(waitUntil([&] { return playPauses == 1; }));

    QDBusMessage get = QDBusMessage::createMethodCall(MprisPlayer::serviceName, MprisPlayer::objectPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("GetAll"));
    get << QStringLiteral("org.mpris.MediaPlayer2.Player");
    QDBusPendingCall pending = client->asyncCall(get);
    // Polled instead of using waitForFinished, which would block the very thread that has to
    // produce the answer.
    ASSERT_TRUE(waitUntil([&] { return pending.isFinished(); }));
    QDBusReply<QVariantMap> reply = pending.reply();
    ASSERT_TRUE(reply.isValid()) << reply.error().message().toStdString();
    EXPECT_EQ(reply.value().value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    // A map nested in a D-Bus reply arrives still packed as a QDBusArgument, so it needs
    // qdbus_cast to unpack it.
    const QVariantMap metadata = qdbus_cast<QVariantMap>(reply.value().value(QStringLiteral("Metadata")));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Nosferatu"));
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 840000000);

    // A position for another track is stale and ignored; for ours it moves.
    call(QStringLiteral("SetPosition"), {QVariant::fromValue(QDBusObjectPath("/other")), qlonglong(5)});
    // The arguments must match the MPRIS signature, an object path and a 64-bit integer; a plain
    // int would be sent as 32 bits and not fit the method.
    call(QStringLiteral("SetPosition"),
         {QVariant::fromValue(QDBusObjectPath("/org/tarnix/track/current")), qlonglong(7000000)});
    EXPECT_TRUE(waitUntil([&] { return position == 7000000; }));
}

TEST_F(PrivateBus, TheScreenStaysAwakeOnlyWhilePlaying) {
    FakeScreenSaver screenSaver;
    // The name and path must be on the bus before the inhibitor makes its first call, or that call
    // would be answered with an error.
    ASSERT_TRUE(client->registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    ASSERT_TRUE(client->registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                       QDBusConnection::ExportAllSlots));
    ScreenSaverInhibitor inhibitor(*service);
    inhibitor.setInhibited(true);
    // Asking twice must send one Inhibit: a second cookie would need a release of its own.
    inhibitor.setInhibited(true);
    // The call is logged before its answer has travelled back, so the log alone is not enough:
    // holding() turns true only when the cookie has arrived.
    ASSERT_TRUE(waitUntil([&] { return screenSaver.calls.size() == 1 && inhibitor.holding(); }));
    inhibitor.setInhibited(false);
    ASSERT_TRUE(waitUntil([&] { return screenSaver.calls.size() == 2 && !inhibitor.calling(); }));
    EXPECT_FALSE(inhibitor.holding());
    // 42 is the cookie the fake handed out, which shows that the inhibitor returns the one it was
    // given.
    EXPECT_EQ(screenSaver.calls, (QStringList{"Inhibit Tarnix", "UnInhibit 42"}));
}

TEST(ScreenSaverInhibitor, WithoutABusItDoesNothing) {
    // No connection was opened under this name, so Qt gives a disconnected one.
    ScreenSaverInhibitor inhibitor(QDBusConnection(QStringLiteral("none")));
    inhibitor.setInhibited(true);
    EXPECT_TRUE(inhibitor.inhibited()); // still wanted, for a bus that may come
    EXPECT_FALSE(inhibitor.calling());  // but nothing was sent
    EXPECT_FALSE(inhibitor.holding());
}

TEST_F(PrivateBus, WithoutAScreenSaverNothingIsHeldAndLettingGoSendsNothing) {
    ScreenSaverInhibitor inhibitor(*service);
    inhibitor.setInhibited(true);
    // The call is under way as soon as setInhibited returns; its outcome is known only later.
    EXPECT_TRUE(inhibitor.calling());
    ASSERT_TRUE(waitUntil([&] { return !inhibitor.calling(); })); // the bus answers: no such service
    EXPECT_FALSE(inhibitor.holding());
    inhibitor.setInhibited(false);
    EXPECT_FALSE(inhibitor.calling()); // no cookie to give back
}

#include "media_session_test.moc"
