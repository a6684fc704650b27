/*
 * Checks how the caption box over the video is placed, sized, coloured and wrapped. The fixture
 * puts the caption on a plain red widget; tests give it a rectangle through placeIn() and a text
 * through setLine(), then change preference cells and read the result from its geometry or from a
 * grabbed picture. The caption follows the cells by itself, so no call stands between setting a
 * cell and checking its effect.
 */
#include "core/playback/player_preferences.h"
#include "test_support.h"
#include "ui/pages/player/custom_closed_caption.h"
#include "ui/style/style_constants.h"

#include <QImage>
#include <QVariantAnimation>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Pure red without green or blue: half-transparent black over it comes out near (100, 0, 0), and
// it cannot be mistaken for yellow text, which needs green.
const QColor kVideoColour(200, 0, 0);

class CaptionViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        video.resize(area.size());
        QPalette palette = video.palette();
        palette.setColor(QPalette::Window, kVideoColour);
        video.setPalette(palette);
        video.setAutoFillBackground(true);
        // A child widget reports itself visible only while its parent is shown, so the isVisible()
        // checks on the caption depend on this.
        video.show();
    }

    // Looked up by object name among the caption's children, so renaming the object in the caption
    // breaks these tests. The result is null while no such animation exists.
    QVariantAnimation *animation() const {
        return caption->findChild<QVariantAnimation *>(QStringLiteral("captionOffsetAnimation"));
    }
    // Distance from the caption's bottom edge to the bottom of the area.
    int bottomGap(const QRect &in) const { return in.y() + in.height() - (caption->geometry().bottom() + 1); }
    // QRect::right() is the last column inside the rectangle, so both differences are true gaps.
    // They may differ by one pixel, since an odd remainder cannot be split evenly.
    bool centredIn(const QRect &in) const {
        const QRect g = caption->geometry();
        return std::abs((g.left() - in.left()) - (in.right() - g.right())) <= 1;
    }
    // The box height expected for a single line: 1.5 times the font size plus a margin of 8 above
    // and below, all scaled by 2.2 and rounded up. For 18 pixels that is (27 + 16) * 2.2 = 94.6,
    // so 95.
    int oneLineHeight() const {
        return int(std::ceil((1.5 * caption->captionFont().pixelSize() + 2 * 8) * 2.2));
    }

    const QRect area{0, 0, 1366, 768};
    PlayerPreferences preferences;
    QWidget video;
    // The video widget owns the caption and deletes it. The video is declared after the
    // preferences, so it is destroyed first and the caption does not outlive the cells it follows.
    CustomClosedCaption *caption = new CustomClosedCaption(preferences, &video);
};

TEST_F(CaptionViewTest, SitsAboveTheControlsAndMovesWithThemOrAtTheTop) {
    caption->placeIn(area, true);
    caption->setLine(QStringLiteral("سلام دنیا"));
    ASSERT_TRUE(caption->isVisible());
    EXPECT_EQ(bottomGap(area), 170);
    EXPECT_TRUE(centredIn(area));
    EXPECT_EQ(caption->height(), oneLineHeight());

    // Controls hide: the box slides down to 110 over 150 ms.
    caption->placeIn(area, false);
    ASSERT_NE(animation(), nullptr);
    EXPECT_EQ(animation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(animation()->duration(), 150);
    EXPECT_EQ(bottomGap(area), 170) << "no jump before time passes";
    // Time is set by hand and no events are processed in between, so the result does not depend on
    // the machine's speed. Half of the 150 ms covers half of the way from 170 to 110, which is
    // 140.
    animation()->setCurrentTime(75);
    EXPECT_EQ(bottomGap(area), 140);
    animation()->setCurrentTime(150);
    EXPECT_EQ(bottomGap(area), 110);
    EXPECT_TRUE(centredIn(area));

    caption->placeIn(area, true);
    animation()->setCurrentTime(150);
    EXPECT_EQ(bottomGap(area), 170);

    // Position 2: at the top, whatever the controls do.
    preferences.selectedSubtitlePosition.set(2);
    // Changing the position cell takes effect at once, without a slide; the animation belongs to
    // the controls appearing and hiding.
    EXPECT_EQ(caption->y(), 48);
    caption->placeIn(area, false);
    animation()->setCurrentTime(150);
    EXPECT_EQ(caption->y(), 48);

    // Inside a video area that does not start at the corner.
    const QRect inset(100, 50, 800, 450);
    caption->placeIn(inset, false);
    EXPECT_EQ(caption->y(), 50 + 48);
    EXPECT_TRUE(centredIn(inset));
    preferences.selectedSubtitlePosition.set(1);
    // Measured from the inset's own bottom edge: 50 + 450 - 110 puts the lower edge of the box at
    // y = 390.
    EXPECT_EQ(bottomGap(inset), 110);
}

TEST_F(CaptionViewTest, SizeIndexesGiveTheirFontAndTheBoxGrowsWithIt) {
    caption->placeIn(area, false);
    caption->setLine(QStringLiteral("Hello"));
    // Indexes outside 0 to 4 fall back to 18 pixels, the size of index 2.
    const QList<QPair<int, int>> sizes = {{0, 10}, {1, 14}, {2, 18}, {3, 24}, {4, 32}, {5, 18}, {-1, 18}};
    int previousHeight = 0;
    for (const auto &[index, pixels] : sizes) {
        preferences.selectedSubtitleSizeProvider.set(index);
        EXPECT_EQ(CustomClosedCaption::fontPixelSize(index), pixels) << index;
        const QFont expected = StyleConstants::yekan(StyleConstants::Yekan::Regular, pixels);
        EXPECT_EQ(caption->captionFont().pixelSize(), expected.pixelSize()) << index;
        EXPECT_EQ(caption->captionFont().family(), expected.family()) << index;
        EXPECT_EQ(caption->height(), oneLineHeight())
            << "line height 1.5, margin 8, scaled 2.2, index " << index;
        // Growth is checked for indexes 1 to 4 only. Index 0 has no smaller size before it, and
        // the fallback rows follow the 32 pixel one, so their box shrinks again.
        if (index >= 1 && index <= 4) {
            EXPECT_GT(caption->height(), previousHeight) << index;
        }
        previousHeight = caption->height();
    }
}

TEST_F(CaptionViewTest, ColoursAndBackgroundsAsDrawn) {
    // Colours are written as alpha, red, green, blue. An unknown text index gives white, and an
    // unknown box index gives opaque white, not a transparent box.
    EXPECT_EQ(CustomClosedCaption::textColor(0).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(CustomClosedCaption::textColor(1).rgba(), 0xFFFFFF00u);
    EXPECT_EQ(CustomClosedCaption::textColor(2).rgba(), 0xFF00FFFFu);
    EXPECT_EQ(CustomClosedCaption::textColor(3).rgba(), 0xFF00FF00u);
    EXPECT_EQ(CustomClosedCaption::textColor(9).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(CustomClosedCaption::boxColor(0).alpha(), 0);
    EXPECT_EQ(CustomClosedCaption::boxColor(1).rgba(), 0x80000000u);
    EXPECT_EQ(CustomClosedCaption::boxColor(2).rgba(), 0xFF000000u);
    EXPECT_EQ(CustomClosedCaption::boxColor(7).rgba(), 0xFFFFFFFFu);

    caption->placeIn(area, false);
    caption->setLine(QStringLiteral("زیرنویس Yellow 42"));
    preferences.selectedSubtitleColorProvider.set(1);
    preferences.selectedSubtitleSizeProvider.set(3);

    struct Backdrop {
        int index;
        QColor expected;
    };
    for (const Backdrop &b :
         {Backdrop{2, QColor(0, 0, 0)}, Backdrop{0, kVideoColour}, Backdrop{1, QColor(100, 0, 0)}}) {
        preferences.selectedSubtitleBackgroundColorProvider.set(b.index);
        // Grabbing the parent paints the caption over the red video, so the picture holds the
        // blended colours.
        const QImage shot = video.grab().toImage();
        const QRect box = caption->geometry();
        // In the inner margin, half-way down the left side: only the box colour.
        const QColor margin = shot.pixelColor(box.left() + 8, box.center().y());
        // A tolerance of 3 allows for rounding in the blend: alpha 128 over red 200 gives about
        // 99.6, not exactly 100.
        EXPECT_NEAR(margin.red(), b.expected.red(), 3) << "background " << b.index;
        EXPECT_NEAR(margin.green(), b.expected.green(), 3) << "background " << b.index;
        int yellow = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Adds one for each clearly yellow pixel. The limits leave out faint glyph edges,
                // and none of the three backdrops has any green of its own.
                yellow += c.red() > 200 && c.green() > 200 && c.blue() < 60;
            }
        }
        EXPECT_GT(yellow, 50) << "the text is drawn in yellow on background " << b.index;
        if (b.index == 2)
            testsupport::saveShot(&video, QStringLiteral("caption_yellow_on_black"));
    }
}

TEST_F(CaptionViewTest, EachLineReadsInItsOwnDirectionAndWrapsWithinTheVideo) {
    caption->placeIn(area, false);
    caption->setLine(QStringLiteral("ساعت 10 با John در Tehran\nAt 10 with John in تهران"));
    // The direction is decided for each paragraph separately, even though both mix the two
    // scripts: the one opening with a Persian word runs right to left, the one opening with "At"
    // left to right.
    EXPECT_EQ(caption->paragraphDirections(), (QList<Qt::LayoutDirection>{Qt::RightToLeft, Qt::LeftToRight}));
    EXPECT_EQ(caption->lineCount(), 2);
    testsupport::saveShot(&video, QStringLiteral("caption_dual_directions"));

    const QRect narrow(0, 0, 500, 768);
    caption->placeIn(narrow, false);
    preferences.selectedSubtitleSizeProvider.set(4);
    caption->setLine(QStringLiteral("این یک زیرنویس بسیار طولانی است که در یک خط جا نمی‌شود و باید شکسته "
                                    "شود"));
    EXPECT_LE(caption->width(), narrow.width());
    EXPECT_GT(caption->lineCount(), 1);
    EXPECT_TRUE(centredIn(narrow));
    // There is no space to break at, so the box can stay within 500 pixels only by splitting the
    // word itself.
    caption->setLine(QStringLiteral("Supercalifragilisticexpialidociousandevenlongerthanthat"));
    EXPECT_LE(caption->width(), narrow.width()) << "a word wider than the video breaks too";
}

TEST_F(CaptionViewTest, HiddenWithoutTextAndTheHeaderNeverShows) {
    caption->placeIn(area, false);
    EXPECT_FALSE(caption->isVisible());
    caption->setLine(QStringLiteral("سلام"));
    EXPECT_TRUE(caption->isVisible());
    caption->setLine(QString());
    EXPECT_FALSE(caption->isVisible());
    caption->setLine(QStringLiteral("WEBVTT"));
    EXPECT_FALSE(caption->isVisible());
    // Only the header line is dropped. The text after it is shown and counts as one line, so no
    // blank line is left in its place.
    caption->setLine(QStringLiteral("WEBVTT\nسلام"));
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->shownText(), QStringLiteral("سلام"));
    EXPECT_EQ(caption->lineCount(), 1);
    caption->setLine(QStringLiteral("<b>tags</b> &amp; stay as written"));
    EXPECT_EQ(caption->shownText(), QStringLiteral("<b>tags</b> &amp; stay as written"));
    // Mouse events pass through the caption to the widget beneath it.
    EXPECT_TRUE(caption->testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
