/*
 * Paints and measures a check box by hand instead of leaving it to the platform style. sizeHint()
 * and paintEvent() share the box size and the gap, so they must change together or the text no
 * longer fits the room reserved for it.
 */
#include "ui/pages/downloads/tick_box.h"

#include "ui/style/style_constants.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kBox = 20;
constexpr int kGap = 8;
} // namespace

TickBox::TickBox(const QString &text, QWidget *parent) : QCheckBox(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

QSize TickBox::sizeHint() const {
    // A text 50 wide gives 20 + (8 + 50) + 2 = 80; without text the width is 22. The extra 2
    // leaves one pixel on either side of the box.
    const int textWidth = text().isEmpty() ? 0 : kGap + fontMetrics().horizontalAdvance(text());
    return QSize(kBox + textWidth + 2, qMax(kBox + 2, fontMetrics().height()));
}

// The whole widget reacts, because the style's own hit area need not match what is painted here.
bool TickBox::hitButton(const QPoint &pos) const {
    return rect().contains(pos);
}

void TickBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right to left, a width of 100 puts the box at 79 to 99, keeping the one-pixel margin.
    const qreal x = rtl ? width() - kBox - 1 : 1;
    const QRectF box(x, (height() - kBox) / 2.0, kBox, kBox);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(StyleConstants::pink());
        painter.drawRoundedRect(box, 5, 5);
        QPainterPath tick;
        tick.moveTo(box.left() + kBox * 0.25, box.top() + kBox * 0.52);
        tick.lineTo(box.left() + kBox * 0.43, box.top() + kBox * 0.70);
        tick.lineTo(box.left() + kBox * 0.76, box.top() + kBox * 0.33);
        painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.setPen(QPen(StyleConstants::dottedGrey(), 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen width, so the outline's outer edge meets the box edge.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
    }
    if (text().isEmpty())
        return;
    const QRectF rest = rtl ? QRectF(0, 0, box.left() - kGap, height())
                            : QRectF(box.right() + kGap, 0, width() - box.right() - kGap, height());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    // The side is already chosen by direction; AlignAbsolute stops Qt from mirroring it a second
    // time.
    painter.drawText(rest, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                     text());
}

#include "moc_tick_box.cpp"
