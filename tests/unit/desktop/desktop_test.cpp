// Desktop manners of the download queue on a private session bus: the
// finished-download notification and the taskbar progress.
#include "platform/desktop/desktop_notifier.h"
#include "platform/desktop/taskbar_progress.h"
#include "private_bus.h"

#include <QDBusMessage>
#include <QVariantMap>

using testsupport::waitUntil;

namespace {

// A stand-in for the desktop's notification service.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList summaries, bodies;
public slots:
    // QtDBus finds this slot by its name and argument types, so the unused parameters must stay
    // for the notifier's call to match.
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int) {
        summaries << summary;
        bodies << body;
        return 7;
    }
};

// Records the launcher entry updates a dock would receive.
class LauncherListener : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> updates;
    QStringList uris;
public slots:
    // Both lists grow together, so the same index in uris and updates belongs to one signal.
    void update(const QString &uri, const QVariantMap &properties) {
        uris << uri;
        updates << properties;
    }
};

} // namespace

// The body may be read as markup by a notification service, so the file name must arrive escaped:
// <b> becomes &lt;b&gt; and & becomes &amp;. Otherwise a name could change the look of the message
// or lose characters.
TEST_F(PrivateBus, AFinishedDownloadIsAnnouncedWithItsNameAsPlainText) {
    FakeNotifications service;
    ASSERT_TRUE(this->service->registerService(QStringLiteral("org.freedesktop.Notifications")));
    // The local service hides the fixture's bus connection of the same name, hence this->.
    // ExportAllSlots is needed because Notify is a plain slot, not marked scriptable.
    ASSERT_TRUE(this->service->registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                              QDBusConnection::ExportAllSlots));
    DesktopNotifier notifier(*client);
    notifier.notify(QStringLiteral("دانلود کامل شد"), QStringLiteral("<b>Film</b> & co.mkv"));
    ASSERT_TRUE(waitUntil([&] { return !service.summaries.isEmpty(); }));
    EXPECT_EQ(service.summaries, QStringList{QStringLiteral("دانلود کامل شد")});
    EXPECT_EQ(service.bodies, QStringList{QStringLiteral("&lt;b&gt;Film&lt;/b&gt; &amp; co.mkv")});
}

TEST_F(PrivateBus, TheTaskbarShowsProgressOnceForEachChangeAndHidesAtTheEnd) {
    LauncherListener listener;
    // Empty service and path match any sender and any object, so the test depends only on the
    // interface and signal name.
    ASSERT_TRUE(client->connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                QStringLiteral("Update"), &listener, SLOT(update(QString, QVariantMap))));
    TaskbarProgress progress(*service);
    progress.setProgress(0.25);
    progress.setProgress(0.2500001); // the same thousandth: not sent again
    progress.setProgress(0.5);
    progress.hide();
    progress.hide();
    // Five calls should give three signals: 0.25, 0.5 and hidden. Signals from one sender arrive
    // in order, so a repeated 0.25 would land at index 1 and fail the check for 0.5 there.
    ASSERT_TRUE(waitUntil([&] { return listener.updates.size() >= 3; }));
    ASSERT_EQ(listener.updates.size(), 3);
    EXPECT_EQ(listener.uris.first(), TaskbarProgress::applicationUri());
    EXPECT_DOUBLE_EQ(listener.updates[0].value(QStringLiteral("progress")).toDouble(), 0.25);
    EXPECT_TRUE(listener.updates[0].value(QStringLiteral("progress-visible")).toBool());
    EXPECT_DOUBLE_EQ(listener.updates[1].value(QStringLiteral("progress")).toDouble(), 0.5);
    EXPECT_FALSE(listener.updates[2].value(QStringLiteral("progress-visible")).toBool());
}

#include "desktop_test.moc"
