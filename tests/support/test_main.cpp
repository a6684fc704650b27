// Shared entry of every test program: an isolated user environment, a
// QApplication (offscreen unless asked otherwise) and GoogleTest.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// Every test program checks that no widget is deleted while it is still
// handling one of the user's own events (a click whose handler rebuilds the
// panel it sits in reads freed memory when the handler goes on). Such a
// widget must be hidden and deleted later instead.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override {
        if (!receiver || !receiver->isWidgetType() || !isUserInput(event->type()))
            return QApplication::notify(receiver, event);
        const QPointer<QObject> alive(receiver);
        const QString name = QString::fromLatin1(receiver->metaObject()->className()) + QLatin1Char(' ') +
                             receiver->objectName();
        const QEvent::Type type = event->type();
        const bool result = QApplication::notify(receiver, event);
        if (!alive)
            ADD_FAILURE() << name.toStdString() << " was deleted inside its own handler of event " << int(type)
                          << "; hide it and use deleteLater";
        return result;
    }

private:
    static bool isUserInput(QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);

    // Never touch the real user's store, data or caches: every test process
    // gets its own home and XDG folders, removed when it ends.
    QTemporaryDir scratch;
    scratch.setAutoRemove(qEnvironmentVariableIsEmpty("TARNIX_KEEP_SCRATCH"));
    const QByteArray root = scratch.path().toUtf8();
    qputenv("TARNIX_TEST_SCRATCH", root);
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    QDir().mkpath(scratch.path() + "/runtime");
    QFile::setPermissions(scratch.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("TARNIX_SOURCE_DIR"))
        qputenv("TARNIX_SOURCE_DIR", TARNIX_SOURCE_DIR_PATH);
    if (qEnvironmentVariableIsEmpty("TARNIX_BINARY_DIR"))
        qputenv("TARNIX_BINARY_DIR", TARNIX_BINARY_DIR_PATH);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    GuardedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarnix"));
    QApplication::setApplicationName(QStringLiteral("tarnix-tests"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
