/*
 * Draws a chevron on a faint disc and flips it when setOpen() changes the flag; it takes no input
 * of its own.
 */
#include "ui/pages/download_picker/toggle_arrow.h"

#include <QPainter>
#include <QPainterPath>

ToggleArrow::ToggleArrow(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("toggleArrow"));
    setFixedSize(28, 28);
    setAttribute(Qt::WA_TransparentForMouseEvents); // the whole header takes the tap
}

void ToggleArrow::setOpen(bool open) {
    if (open == _open)
        return;
    _open = open;
    update();
}

void ToggleArrow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0x1AFFFFFF));
    painter.drawEllipse(rect());
    // QRectF gives the true middle, 14 of 28; the integer QRect would give 13.
    const QPointF c = QRectF(rect()).center();
    const qreal w = 5, h = 2.5;
    const qreal dir = _open ? -1 : 1; // the tip points up when open
    QPainterPath chevron;
    // Closed, the ends lie at y 11.5 and the tip at 16.5; open, the two heights swap.
    chevron.moveTo(c.x() - w, c.y() - dir * h);
    chevron.lineTo(c.x(), c.y() + dir * h);
    chevron.lineTo(c.x() + w, c.y() - dir * h);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
}

#include "moc_toggle_arrow.cpp"
