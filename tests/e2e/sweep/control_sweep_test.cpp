// Every screen the shell can open, signed in against the stand-in: a seeded
// sample of its controls is pressed once, then double-clicked as a user
// does, then left with Esc, then pressed once more with the service slow and
// left at once. A double click must not act more than a single
// click did (no second navigation, dialog or payment), and nothing may crash
// or delete a widget inside its own handler (the shared test entry fails the
// test then; under the sanitizers any memory fault fails it too).
#include "../startup/startup_fixture.h"
#include "core/state/busy_indicator.h"
#include "devserver/test_session.h"
#include "screen_test_helpers.h"
#include "ui/app/page_registry.h"
#include "ui/controls/window_title_bar.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/pages/landing/landing_page.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

// What one press or double click did.
struct Effect {
    int screenChanges = 0; // pushes and pops of the shell's screen stack
    int routeDepth = 0;    // routes added on top of the landing shell
    int dialogs = 0;       // windows opened over the program
};

class ControlSweep : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        registerPages();
        navigator = std::make_unique<RouteNavigator>();
        navigator->resize(1366, 768);
        navigator->show();
        navigator->push(Routes::splash);
        ASSERT_TRUE(reaches(Routes::landingPage));
        testsupport::await(signInForTest());
        // The shell as a signed-in user gets it after the sign-in's restart.
        navigator->pushReplacement(Routes::landingPage);
        ASSERT_TRUE(testsupport::waitUntil([&] { return qobject_cast<LandingPage *>(navigator->currentScreen()); }));
        watchScreens();
    }
    void TearDown() override {
        closeDialogs();
        navigator.reset();
        testsupport::await(signOutForTest());
        StartupTest::TearDown();
    }
    void watchScreens() {
        QObject::connect(&screensProvider(), &ScreensNotifier::screensChanged, navigator.get(),
                         [this] { ++screenChanges; });
    }
    bool reaches(const QString &route) {
        return testsupport::waitUntil([&] { return navigator->currentName() == route; }, std::chrono::seconds(30));
    }
    QWidget *shell() const { return navigator->currentScreen(); }

    // Waits until nothing has changed for a moment and no request shows the
    // busy overlay (at most a few seconds): answers of the stand-in arrive in
    // milliseconds, so what a click does has happened by then.
    void settle() {
        QElapsedTimer total, quiet;
        total.start();
        quiet.start();
        int lastChanges = screenChanges;
        while (total.elapsed() < 1500) {
            QTest::qWait(40);
            if (screenChanges != lastChanges || BusyIndicator::instance().isShowing()) {
                lastChanges = screenChanges;
                quiet.restart();
            }
            if (quiet.elapsed() >= 150)
                return;
        }
    }
    static QList<QDialog *> openDialogs() {
        QList<QDialog *> dialogs;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                dialogs << dialog;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && !dialogs.contains(modal))
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialogs << dialog;
        return dialogs;
    }
    int countDialogs() const {
        int count = int(openDialogs().size());
        // Sheets the screens open inside the window are dialogs too.
        for (QDialog *dialog : navigator->findChildren<QDialog *>())
            if (dialog->isVisible() && !openDialogs().contains(dialog))
                ++count;
        return count;
    }
    void closeDialogs() {
        for (int round = 0; round < 5; ++round) {
            QList<QDialog *> dialogs = openDialogs();
            if (navigator)
                for (QDialog *dialog : navigator->findChildren<QDialog *>())
                    if (dialog->isVisible() && !dialogs.contains(dialog))
                        dialogs << dialog;
            if (dialogs.isEmpty())
                return;
            for (QDialog *dialog : dialogs)
                dialog->reject();
            QTest::qWait(30);
        }
    }

    // Opens the screen afresh on an emptied stack.
    bool open(const QString &identifier) {
        closeDialogs();
        while (navigator->depth() > 1)
            navigator->pop();
        if (!qobject_cast<LandingPage *>(shell()))
            return false;
        if (!ScreenRegistry::open(identifier, shell(), true))
            return false;
        settle();
        return true;
    }

    // The visible controls a user can press: buttons and anything showing a
    // pointing hand, outside the window's own title bar (which moves and
    // closes the window).
    static QString signature(QWidget *widget) {
        QString text;
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        return QString::fromLatin1(widget->metaObject()->className()) + u'/' + widget->objectName() + u'/' + text;
    }
    QList<QWidget *> controls() const {
        QList<QWidget *> found;
        for (QWidget *widget : navigator->findChildren<QWidget *>()) {
            if (!widget->isVisible() || !widget->isEnabled() || widget->width() < 4 || widget->height() < 4)
                continue;
            bool inTitleBar = false;
            for (QWidget *up = widget; up; up = up->parentWidget())
                inTitleBar = inTitleBar || qobject_cast<WindowTitleBar *>(up);
            if (inTitleBar)
                continue;
            const bool pressable = qobject_cast<QAbstractButton *>(widget) ||
                                   (widget->testAttribute(Qt::WA_SetCursor) &&
                                    widget->cursor().shape() == Qt::PointingHandCursor);
            if (pressable)
                found << widget;
        }
        return found;
    }
    QWidget *find(const QString &wanted, int occurrence) const {
        int seen = 0;
        for (QWidget *widget : controls())
            if (signature(widget) == wanted && seen++ == occurrence)
                return widget;
        return nullptr;
    }
    static QPoint spot(QWidget *widget) {
        if (auto *button = qobject_cast<TarnActionButton *>(widget))
            return button->buttonRect().center();
        return widget->rect().center();
    }

    Effect act(QWidget *control, bool twice) {
        Effect effect;
        const int changesBefore = screenChanges, depthBefore = navigator->depth(), dialogsBefore = countDialogs();
        if (twice)
            testsupport::doubleClick(control, spot(control));
        else
            QTest::mouseClick(control, Qt::LeftButton, {}, spot(control));
        settle();
        effect.screenChanges = screenChanges - changesBefore;
        effect.routeDepth = navigator->depth() - depthBefore;
        effect.dialogs = countDialogs() - dialogsBefore;
        // Leave what it opened: Esc, then whatever still stands.
        if (QWidget *focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Escape);
        closeDialogs();
        return effect;
    }

    std::unique_ptr<RouteNavigator> navigator;
    int screenChanges = 0;
};

} // namespace

TEST_F(ControlSweep, EveryScreensControlsActOncePerIntentAndNeverCrash) {
    const quint32 seed = qEnvironmentVariableIsSet("TARNIX_SWEEP_SEED")
                             ? quint32(qEnvironmentVariableIntValue("TARNIX_SWEEP_SEED"))
                             : 20261218u;
    const int perScreen = qEnvironmentVariableIsSet("TARNIX_SWEEP_CONTROLS")
                              ? qEnvironmentVariableIntValue("TARNIX_SWEEP_CONTROLS")
                              : 3;
    QRandomGenerator random(seed);
    int pressed = 0;
    for (const QString &identifier : ScreenRegistry::identifiers()) {
        SCOPED_TRACE(identifier.toStdString());
        if (!open(identifier))
            continue;
        // Each control by its signature and its place among equals, so that
        // the same control is found again on the screen opened afresh.
        QList<std::pair<QString, int>> keys;
        QHash<QString, int> counts;
        for (QWidget *widget : controls()) {
            const QString key = signature(widget);
            keys.append({key, counts[key]++});
        }
        std::shuffle(keys.begin(), keys.end(), random);
        keys = keys.mid(0, perScreen);
        for (const auto &[key, occurrence] : keys) {
            SCOPED_TRACE(key.toStdString());
            if (!open(identifier))
                break;
            QWidget *control = find(key, occurrence);
            if (!control)
                continue;
            const Effect once = act(control, false);
            if (!open(identifier))
                break;
            control = find(key, occurrence);
            if (!control)
                continue;
            const Effect twice = act(control, true);
            ++pressed;
            // Once more while the service is slow: pressed, then left at
            // once, so every answer arrives after its screen is gone.
            if (open(identifier)) {
                if (QWidget *slow = find(key, occurrence)) {
                    server->control(QStringLiteral("fault"), {{"delay_ms", 300}, {"path_prefix", "/win/3/"}});
                    QTest::mouseClick(slow, Qt::LeftButton, {}, spot(slow));
                    if (QWidget *focus = QApplication::focusWidget())
                        QTest::keyClick(focus, Qt::Key_Escape);
                    closeDialogs();
                    while (navigator->depth() > 1)
                        navigator->pop();
                    screensProvider().clearAllAndGoToHome();
                    QTest::qWait(450); // the late answers arrive on the home page
                    server->control(QStringLiteral("fault"), {{"clear", true}});
                    settle();
                    closeDialogs();
                }
            }
            // A double click is one intent: it acts as a click does, and at
            // most once where a click seemed to do nothing (a press that a
            // scrolling strip held back until it knew it was no drag).
            EXPECT_LE(twice.screenChanges, std::max(once.screenChanges, 1)) << "a double click navigated twice";
            EXPECT_LE(twice.routeDepth, std::max(once.routeDepth, 1)) << "a double click opened two routes";
            EXPECT_LE(twice.dialogs, std::max(once.dialogs, 1)) << "a double click opened two windows";
        }
    }
    EXPECT_GT(pressed, 30) << "the sweep reached too few controls to mean anything";
}
