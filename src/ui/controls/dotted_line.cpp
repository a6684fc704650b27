/*
 * Paints evenly spaced dashes, worked out afresh from the current width at each repaint.
 */
#include "dotted_line.h"

#include "ui/style/style_constants.h"

#include <QPainter>
#include <cmath>

DottedLine::DottedLine(QWidget *parent) : QWidget(parent), _color(StyleConstants::dottedGrey()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kDashHeight);
}

void DottedLine::setColor(const QColor &color) {
    _color = color;
    update();
}

QVector<QRectF> DottedLine::dashRects(int width, int height) {
    const int count = dashCount(width);
    QVector<QRectF> rects;
    rects.reserve(count);
    const qreal y = (height - kDashHeight) / 2.0;
    // Spread evenly: first dash flush with the start, last flush with the end.
    const qreal gap = count > 1 ? qreal(width - count * kDashWidth) / (count - 1) : 0.0;
    // Each position is rounded separately, so errors do not add up. A width of 100 gives 8 dashes
    // with gaps of 52 / 7, and the last starts at 94 and ends at 100. A single dash uses a gap of
    // 0.
    for (int i = 0; i < count; ++i)
        rects.append(QRectF(std::round(i * (kDashWidth + gap)), y, kDashWidth, kDashHeight));
    return rects;
}

void DottedLine::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    for (const QRectF &dash : dashRects(width(), height()))
        painter.fillRect(dash, _color);
}

#include "moc_dotted_line.cpp"
