#include "platform/os/window_resize_grips.h"
#include "ui/app/drag_scroll_everywhere.h"
#include "ui/app/plain_text_labels.h"
#include "platform/os/window_service.h"
#include "ui/controls/window_title_bar.h"
#include "test_support.h"
#include "screen_test_helpers.h"
#include "ui/app/busy_overlay.h"
#include "ui/app/locale_setup.h"
#include "ui/resources/text_scale.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QTranslator>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include "ui/controls/custom_scroll_behavior.h"
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(Window, StartsAt1366x768AndNeverShrinksBelowTheMinimum) {
    EXPECT_EQ(WindowService::minimumSize(), QSize(1266, 712));
    QWidget window;
    WindowService::instance().setUp(&window);
    EXPECT_EQ(WindowService::initialFrame({0, 0, 1920, 1080}).size(), QSize(1366, 768));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0xFF010102u));
    // On the screen that holds the pointer (the offscreen test screen is
    // smaller than 1366 x 768, so the frame is fitted to it).
    const QRect area = WindowService::screenUnderPointer()->availableGeometry();
    EXPECT_EQ(window.geometry(), WindowService::initialFrame(area));
    window.resize(800, 400);
    EXPECT_EQ(window.size(), QSize(1266, 712));
}

TEST(Window, TheFirstFrameStaysInsideTheScreensFreeArea) {
    struct Case {
        QRect available;
        QRect expected;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1040}, {277, 136, 1366, 768}},   // centred on a large screen
        {{0, 40, 1366, 728}, {0, 40, 1366, 728}},      // a laptop with a panel on top: shrunk to fit
        {{0, 0, 1366, 728}, {0, 0, 1366, 728}},        // panel at the bottom
        {{0, 0, 1280, 700}, {0, 0, 1280, 712}},        // smaller than the minimum: title bar reachable
        {{1920, 0, 1366, 768}, {1920, 0, 1366, 768}},  // a second screen to the right
    };
    for (const Case &c : cases) {
        const QRect frame = WindowService::initialFrame(c.available);
        EXPECT_EQ(frame, c.expected) << c.available.x() << ',' << c.available.y() << ' ' << c.available.width()
                                     << 'x' << c.available.height();
        EXPECT_GE(frame.top(), c.available.top());
        EXPECT_GE(frame.left(), c.available.left());
    }
}

TEST(Window, TheTitleBarMaximisesAndTheBorderResizes) {
    QWidget window;
    WindowService::instance().setUp(&window);
    auto *bar = new WindowTitleBar(&window);
    bar->setGeometry(0, 0, window.width(), 40);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Grips along every edge and corner while the window is normal.
    auto *grips = window.findChild<WindowResizeGrips *>();
    ASSERT_NE(grips, nullptr);
    QWidget *right = grips->grip(Qt::RightEdge);
    QWidget *corner = grips->grip(Qt::BottomEdge | Qt::LeftEdge);
    ASSERT_TRUE(right && corner);
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(right->geometry().right(), window.width() - 1);
    EXPECT_EQ(corner->geometry().bottomLeft(), QPoint(0, window.height() - 1));
    EXPECT_EQ(corner->cursor().shape(), Qt::SizeBDiagCursor);
    // Grips stay above what is added later.
    auto *later = new QWidget(&window);
    later->setGeometry(window.rect());
    later->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.childAt(window.width() - 2, window.height() / 2), right);

    // A quick click neither moves the window nor hands the pointer over.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
    EXPECT_FALSE(bar->dragStarted());
    // (The bar is named as the second click's target: a widget added above
    // covers the window here.)
    testsupport::doubleClick(bar, QPoint(200, 20), bar, QPoint(200, 20));
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isMaximized(); }));
    EXPECT_FALSE(right->isVisible()); // nothing to resize from a maximised window
    testsupport::doubleClick(bar, QPoint(200, 20), bar, QPoint(200, 20));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window.isMaximized(); }));
    EXPECT_TRUE(right->isVisible());

    // The first click pressed a back arrow that went away; the second lands
    // on the bar: no maximising from half a double click.
    auto *back = new QPushButton(QStringLiteral("بازگشت"), &window);
    back->setGeometry(300, 60, 80, 30);
    back->show();
    QObject::connect(back, &QPushButton::clicked, back, &QWidget::hide);
    testsupport::doubleClick(back, QPoint(10, 10), bar, QPoint(310, 20));
    QTest::qWait(50);
    EXPECT_FALSE(window.isMaximized());
    EXPECT_FALSE(back->isVisible());

    // Pressed and moved: the drag begins once the pointer travels.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(230, 20), bar->mapToGlobal(QPointF(230, 20)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    EXPECT_TRUE(bar->dragStarted());
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(230, 20));
    EXPECT_FALSE(bar->dragStarted());
}

TEST(Window, FullScreenToggleIsReported) {
    QWidget window;
    WindowService::instance().setUp(&window);
    bool reported = false;
    auto connection = QObject::connect(&WindowService::instance(), &WindowService::fullScreenChanged,
                                       [&](bool on) { reported = on; });
    WindowService::instance().setFullScreen(true);
    EXPECT_TRUE(testsupport::waitUntil([&] { return reported; }));
    EXPECT_TRUE(WindowService::instance().isFullScreen());
    WindowService::instance().setFullScreen(false);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !WindowService::instance().isFullScreen(); }));
    QObject::disconnect(connection);
}

TEST(TextScale, SystemSizesAreBoundedTo08And12) {
    const std::vector<std::pair<double, double>> cases = {
        {0.5, 0.8}, {0.8, 0.8}, {1.0, 1.0}, {1.15, 1.15}, {1.2, 1.2}, {3.0, 1.2}, {0.0, 1.0}, {-2, 1.0}};
    for (const auto &[given, expected] : cases)
        EXPECT_DOUBLE_EQ(TextScale::clamp(given), expected) << given;
}

// The desktop's larger text reaches the program, through the logical DPI
// (GNOME's text scaling) or the system font (KDE, Windows), within the bounds.
TEST(TextScale, FollowsTheDesktopsTextSize) {
    struct Case {
        double dpi, points;
        const char *desktop;
        double expected;
    };
    const std::vector<Case> cases = {
        {96, 10, "KDE", 1.0},          {96, 11, "KDE", 1.1},         {96, 12, "KDE", 1.2},
        {96, 14, "KDE", 1.2},          {96, 8, "KDE", 0.8},          {96, 11, "ubuntu:GNOME", 1.0},
        {120, 11, "GNOME", 1.2},       {105.6, 11, "GNOME", 1.1},    {96, 9, "windows", 1.0},
        {96, 10.8, "windows", 1.2},    {96, 15, "", 1.0},            {110.4, 15, "", 1.15},
        {0, 10, "KDE", 1.0},           {96, 0, "KDE", 1.0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(TextScale::factorFor(c.dpi, c.points, QString::fromLatin1(c.desktop)), c.expected, 1e-9)
            << c.dpi << " dpi, " << c.points << " pt, " << c.desktop;
}

TEST(BusyOverlay, LetsPointerInputThrough) {
    QWidget root;
    root.resize(400, 300);
    auto *button = new QPushButton(QStringLiteral("زیر"), &root);
    button->setGeometry(150, 125, 100, 50);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto *overlay = new BusyOverlay(&root);
    overlay->setGeometry(root.rect());
    root.show();
    overlay->showBusy();
    ASSERT_TRUE(overlay->isVisible());
    // A click at the middle of the window, where the overlay's box is drawn.
    QWidget *target = root.childAt(QPoint(200, 150));
    EXPECT_EQ(target, button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    overlay->dismiss();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !overlay->isVisible(); }));
}

TEST(Locale, TheProgramSpeaksPersianWhateverTheDeviceSays) {
    EXPECT_EQ(LocaleSetup::canonicalLanguage("iw"), "he");
    EXPECT_EQ(LocaleSetup::canonicalLanguage("in"), "id");
    // The effect of the set-up, not the one-entry table: numbers, dates and
    // the standard controls' own labels are Persian.
    const QLocale before;
    LocaleSetup::install(*qApp);
    EXPECT_EQ(QLocale().language(), QLocale::Persian);
    EXPECT_EQ(QLocale().territory(), QLocale::Iran);
    EXPECT_EQ(QLocale().toString(12), QStringLiteral("۱۲"));
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    const QString cancel = box.button(QDialogButtonBox::Cancel)->text();
    EXPECT_TRUE(cancel.contains(QStringLiteral("لغو")) || cancel.contains(QStringLiteral("انصراف")))
        << cancel.toStdString();
    for (QTranslator *translator : qApp->findChildren<QTranslator *>())
        qApp->removeTranslator(translator);
    QLocale::setDefault(before);
}

TEST(ScrollBehavior, ListsCanBeDraggedWithTheMouse) {
    QScrollArea area;
    auto *content = new QWidget;
    content->setFixedSize(300, 3000);
    area.setWidget(content);
    area.resize(300, 300);
    MyCustomScrollBehavior::apply(&area);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QWidget *viewport = area.viewport();
    // Real drag events: the button stays held while the pointer moves.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        QTest::qWait(15);
    };
    send(QEvent::MouseButtonPress, QPoint(150, 250), Qt::LeftButton);
    for (int y = 240; y >= 50; y -= 10)
        send(QEvent::MouseMove, QPoint(150, y), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(150, 50), Qt::NoButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return area.verticalScrollBar()->value() > 0; }));
}

TEST(PlainTextLabels, TextFromOutsideNeverRendersAsMarkup) {
    PlainTextLabels::install();
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    const QString comment = QStringLiteral("<h1 style='font-size:90px'>بزرگ</h1><img src='file:///etc/hosts'>");
    auto *shown = new QLabel(comment, &window);
    auto *later = new QLabel(&window);
    auto *ours = new QLabel(&window);
    ours->setTextFormat(Qt::RichText); // a label made rich on purpose stays so
    ours->setText(QStringLiteral("<b>x</b>"));
    column->addWidget(shown);
    column->addWidget(later);
    column->addWidget(ours);
    window.show();
    later->setText(comment); // set after the label was shown
    QCoreApplication::processEvents();
    for (QLabel *label : {shown, later}) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        // The markup is shown as characters: one line of the label's own font.
        EXPECT_LT(label->sizeHint().height(), 3 * label->fontMetrics().height());
        EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(comment) - 2);
    }
    EXPECT_EQ(ours->textFormat(), Qt::RichText);
}

TEST(DragScrollEverywhere, EveryScrollAreaCanBeDraggedUnlessItOptsOut) {
    DragScrollEverywhere::install();
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *plain = new QScrollArea(&window); // a screen that set nothing up
    auto *kept = new QScrollArea(&window);
    kept->setProperty("noDragScroll", true);
    column->addWidget(plain);
    column->addWidget(kept);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QScroller::hasScroller(plain->viewport()));
    EXPECT_FALSE(QScroller::hasScroller(kept->viewport()));
}
