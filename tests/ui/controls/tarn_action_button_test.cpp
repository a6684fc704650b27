#include "ui/controls/tarn_action_button.h"

#include "screen_test_helpers.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor kPink = QColor::fromRgba(0xFFFF437E);

// A pixel of a grabbed picture at logical coordinates (grabs are in device pixels).
QRgb at(const QImage &shot, int x, int y) {
    const qreal dpr = shot.devicePixelRatio();
    return shot.pixel(int(x * dpr), int(y * dpr));
}

TEST(TarnActionButton, WithoutActionItIsInert) {
    TarnActionButton button(QStringLiteral("ورود به پنل کاربری"), QStringLiteral("arrow-left"), kPink, 200);
    button.show();
    EXPECT_FALSE(button.hasAction());
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.buttonRect().center());
    EXPECT_EQ(clicks, 0);
    // Inert does not mean faded: the background is painted as given.
    const QImage shot = button.grab().toImage();
    EXPECT_EQ(at(shot, button.buttonRect().left() + 20, 4), kPink.rgba());
}

TEST(TarnActionButton, ClickRunsTheActionOnce) {
    int runs = 0;
    TarnActionButton button(QStringLiteral("ساخت حساب"), QString(), kPink, 160, [&] { ++runs; });
    button.show();
    EXPECT_TRUE(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.buttonRect().center());
    EXPECT_EQ(runs, 1);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.buttonRect().center());
    EXPECT_EQ(runs, 2);

    // An action given later makes an inert button live.
    int later = 0;
    TarnActionButton inert(QStringLiteral("ادامه"), QString(), kPink, 120);
    inert.show();
    inert.setAction([&] { ++later; });
    QTest::mouseClick(&inert, Qt::LeftButton, {}, inert.buttonRect().center());
    EXPECT_EQ(later, 1);
}

TEST(TarnActionButton, GeometryAndPaint) {
    TarnActionButton button(QStringLiteral("خرید اشتراک"), QStringLiteral("arrow-left"), kPink, 240, [] {});
    EXPECT_EQ(button.size(), QSize(248, 50)); // the width plus the margin on the left
    EXPECT_EQ(button.buttonRect(), QRect(8, 0, 240, 50));
    const QImage shot = button.grab().toImage();
    // The left margin stays clear, the rounded corner is cut, the body is filled.
    EXPECT_NE(at(shot, 3, 25), kPink.rgba());
    EXPECT_NE(at(shot, 8, 0), kPink.rgba());
    EXPECT_EQ(at(shot, 8 + 4, 25), kPink.rgba());
    EXPECT_EQ(at(shot, 8 + 120, 3), kPink.rgba());
    // White text or icon pixels appear inside.
    int white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = int(8 * shot.devicePixelRatio()); x < shot.width(); ++x)
            white += qRed(shot.pixel(x, y)) > 240 && qGreen(shot.pixel(x, y)) > 240 && qBlue(shot.pixel(x, y)) > 240 ? 1 : 0;
    EXPECT_GT(white, 50);
}

// One intent, one action: a double click pays, opens or sends once, while
// separate clicks, keys and clicks made by code all act.
TEST(IntentGuard, ADoubleClickActsOnceAndSeparateClicksEachAct) {
    int runs = 0;
    TarnActionButton pay(QStringLiteral("پرداخت آنلاین"), QString(), kPink, 220, [&] { ++runs; });
    TarnActionButton other(QStringLiteral("انصراف"), QString(), kPink, 220, [&] { runs += 100; });
    pay.show();
    other.show();
    testsupport::doubleClick(&pay);
    EXPECT_EQ(runs, 1) << "the second half of the double click";
    // The second click of a double click that lands on another button
    // (the first one changed the screen) is the same intent too.
    testsupport::doubleClick(&pay, pay.buttonRect().center(), &other, other.buttonRect().center());
    EXPECT_EQ(runs, 2);
    testsupport::click(&pay); // a click of its own, after the double-click interval
    testsupport::click(&pay);
    EXPECT_EQ(runs, 4);
    pay.click();
    pay.click();
    EXPECT_EQ(runs, 6) << "clicks made by code are not the user's double click";
}

} // namespace
