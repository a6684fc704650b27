/*
 * Checks that a LottieView renders differing frames from the bundled animations, plays only while
 * shown and stays usable as a widget when its asset can't be loaded. Drawing is tested through
 * renderFrame(), which needs no visible widget, and playback through show(), hide() and the
 * frameChanged signal.
 */
#include "support/test_support.h"
#include "ui/controls/lottie_view.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Counts every pixel with alpha above zero, so half-transparent edges count as well.
int opaquePixels(const QImage &image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

class BundledAnimation : public ::testing::TestWithParam<const char *> {};

TEST_P(BundledAnimation, RendersVisibleFramesThatChangeOverTime) {
    LottieView view(QString::fromLatin1(GetParam()), 150);
    ASSERT_TRUE(view.isValid());
    EXPECT_GT(view.frameCount(), 1);
    EXPECT_GT(view.frameRate(), 0);
    // 150 high, as wide as the animation's proportions allow.
    EXPECT_EQ(view.height(), 150);
    // A natural size of 400 by 300, for example, would give a width of 150 * 400 / 300 = 200.
    EXPECT_EQ(view.width(), 150 * view.naturalSize().width() / view.naturalSize().height());

    const QImage first = view.renderFrame(0, view.size());
    // The frame count is above 1, so half of it is at least 1 and this is not frame 0 again.
    const QImage middle = view.renderFrame(view.frameCount() / 2, view.size());
    EXPECT_GT(opaquePixels(first), 500);
    EXPECT_GT(opaquePixels(middle), 500);
    EXPECT_NE(first, middle);
}

INSTANTIATE_TEST_SUITE_P(Assets, BundledAnimation,
                         ::testing::Values("assets/anims/internet.json", "assets/anims/loading.json",
                                           "assets/anims/empty.json"));

TEST(LottieView, PlaysWhileShownAndStopsWhenHidden) {
    LottieView view(QStringLiteral("assets/anims/loading.json"), 150);
    EXPECT_FALSE(view.isPlaying());
    QSignalSpy frames(&view, &LottieView::frameChanged);
    view.show();
    EXPECT_TRUE(view.isPlaying());
    // No events have run since show(), so the first picture must be there without waiting for the
    // timer.
    EXPECT_FALSE(view.currentImage().isNull());
    EXPECT_GT(opaquePixels(view.currentImage()), 500);
    // The timer moves the animation on by itself.
    ASSERT_TRUE(testsupport::waitUntil([&] { return frames.count() >= 3; }));
    const QImage painted = view.grab().toImage();
    EXPECT_FALSE(painted.isNull());

    view.hide();
    EXPECT_FALSE(view.isPlaying());
    view.show();
    EXPECT_TRUE(view.isPlaying());
}

TEST(LottieView, AMissingOrBrokenAssetIsReportedNotFatal) {
    LottieView missing(QStringLiteral("assets/anims/no-such.json"), 100);
    EXPECT_FALSE(missing.isValid());
    // With no natural size to take proportions from, the view becomes a square of the given
    // height.
    EXPECT_EQ(missing.size(), QSize(100, 100));
    missing.show();
    EXPECT_FALSE(missing.isPlaying());
    EXPECT_TRUE(missing.renderFrame(0, QSize(10, 10)).isNull());

    // Not an animation at all.
    LottieView broken(QStringLiteral("assets/images/logo.svg"), 100);
    EXPECT_FALSE(broken.isValid());
    broken.show();
    EXPECT_FALSE(broken.isPlaying());
}

} // namespace
