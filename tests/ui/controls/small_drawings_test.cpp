/*
 * Checks small painted controls pixel by pixel without opening a window. Widgets are rendered into
 * an image cleared to transparent, and the alpha or exact colour of chosen pixels tells what was
 * drawn. Rendering passes DrawChildren alone, which leaves out the widget's background, so
 * untouched pixels keep alpha 0. The dash arithmetic is also tested by itself, through static
 * functions that need no widget.
 */
#include "ui/controls/code_boxes_field.h"
#include "ui/controls/custom_style_arrow.h"
#include "ui/controls/dotted_line.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(DottedLine, OneDashPerTwelvePixelsSpreadEvenly) {
    // The count is the width divided by 12, rounded down: 23 gives 1, 24 gives 2, and 1366 gives
    // 113, as 113 * 12 is 1356.
    const struct {
        int width;
        int dashes;
    } cases[] = {{0, 0}, {11, 0}, {12, 1}, {23, 1}, {24, 2}, {100, 8}, {250, 20}, {1366, 113}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(DottedLine::dashCount(c.width), c.dashes);
        const QVector<QRectF> rects = DottedLine::dashRects(c.width);
        ASSERT_EQ(rects.size(), c.dashes);
        if (c.dashes == 0)
            continue;
        EXPECT_EQ(rects.first().left(), 0);
        for (const QRectF &r : rects) {
            EXPECT_EQ(r.width(), 6);
            EXPECT_EQ(r.height(), 1);
        }
        // A single dash has no neighbour, and the division below would be by zero. For a width of
        // 100, the 8 dashes start about (100 - 6) / 7 = 13.4 apart, the last one ending at 100.
        // The tolerance of 1 leaves room for whole-pixel positions.
        if (c.dashes > 1) {
            EXPECT_EQ(rects.last().right(), c.width);
            const qreal ideal = qreal(c.width - 6) / (c.dashes - 1);
            for (int i = 1; i < rects.size(); ++i)
                EXPECT_NEAR(rects[i].left() - rects[i - 1].left(), ideal, 1.0);
        }
    }
}

TEST(DottedLine, PaintsTheDashes) {
    DottedLine line;
    line.resize(120, 1);
    QImage image(line.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    line.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Counts the changes from clear to inked along the row, one for each dash; 120 / 12 makes 10.
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool on = qAlpha(image.pixel(x, 0)) > 0;
        if (on && !inside)
            ++runs;
        inside = on;
    }
    EXPECT_EQ(runs, 10);
}

QImage paintArrow(bool active) {
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The body takes rows 0 to 24 of the 40, leaving the rest for the arrow.
    customStyleArrow(painter, QRectF(0, 0, 60, 25), active);
    return image;
}

TEST(CustomStyleArrow, FillsTheTagAndTheArrowBelowIt) {
    const QImage active = paintArrow(true);
    const QImage inactive = paintArrow(false);
    EXPECT_EQ(active.pixel(30, 12), 0xFF4CAF50u);
    EXPECT_EQ(inactive.pixel(30, 12), 0xFF3F3F3Fu);
    // The arrow's tip hangs below the body, centred; beside it stays clear.
    EXPECT_EQ(active.pixel(30, 28), 0xFF4CAF50u);
    EXPECT_EQ(qAlpha(active.pixel(20, 27)), 0);
    EXPECT_EQ(qAlpha(active.pixel(30, 31)), 0);
    // Rounded corners leave the very corner empty.
    EXPECT_EQ(qAlpha(active.pixel(0, 0)), 0);
}

TEST(CustomStyleArrow, WidgetLeavesRoomForTheArrow) {
    CustomStyleArrow tag(QStringLiteral("فعال"), true);
    const QSize hint = tag.sizeHint();
    EXPECT_GT(hint.width(), 15);
    tag.resize(hint);
    QImage image(hint, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    tag.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixel(hint.width() / 2, hint.height() - 3), 0xFF4CAF50u);
    tag.setActive(false);
    // Cleared again so that the second picture holds nothing of the active tag.
    image.fill(Qt::transparent);
    tag.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixel(hint.width() / 2, hint.height() - 3), 0xFF3F3F3Fu);
}

// Five boxes of 48 by 48, 8 apart, with rounded corners of radius 8.
TEST(CodeBoxesField, FiveBoxesOfFortyEightEightApart) {
    CodeBoxesField field;
    ASSERT_EQ(field.size(), QSize(5 * 48 + 4 * 8, 48));
    QImage image(field.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    field.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto inked = [&](int x, int y) { return qAlpha(image.pixel(x, y)) > 0; };
    for (int box = 0; box < 5; ++box) {
        SCOPED_TRACE(box);
        // A box and its gap take 48 + 8 = 56 pixels. The last box starts at 224 and ends at column
        // 271, the last of the 272.
        const int left = box * 56;
        EXPECT_TRUE(inked(left + 24, 24));      // inside
        EXPECT_TRUE(inked(left + 24, 47));      // its bottom edge
        EXPECT_TRUE(inked(left + 47, 24));      // its right edge
        EXPECT_FALSE(inked(left, 0));           // a rounded corner
        EXPECT_TRUE(inked(left + 8, 1));        // where the rounding ends
        // No gap follows the last box: 224 + 52 = 276 would lie outside the image.
        if (box < 4) {
            EXPECT_FALSE(inked(left + 52, 24)); // the gap
        }
    }
}

} // namespace
