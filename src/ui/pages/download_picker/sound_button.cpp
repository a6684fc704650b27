/*
 * Paints a rounded square with a music note in vector shapes, lighter while the pointer is over it
 * or it is held down. The enter and leave handlers only store the hover flag and ask for a
 * repaint.
 */
#include "ui/pages/download_picker/sound_button.h"

#include <QPainter>
#include <QPainterPath>

SoundButton::SoundButton(QWidget *parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("soundButton"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("صدا"));
}

void SoundButton::enterEvent(QEnterEvent *event) {
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SoundButton::leaveEvent(QEvent *event) {
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SoundButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(_hovered || isDown() ? 0x4DFFFFFF : 0x33FFFFFF));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);

    // Two beamed eighth notes, drawn to the button's size.
    const qreal s = width() / 40.0;
    painter.setBrush(Qt::white);
    // Turns the canvas around the head's own centre, so the tilt doesn't shift it; save and
    // restore keep that turn from the shapes drawn after it.
    auto head = [&](qreal x, qreal y) {
        painter.save();
        painter.translate(x * s, y * s);
        painter.rotate(-20);
        painter.drawEllipse(QRectF(-3.6 * s, -2.6 * s, 7.2 * s, 5.2 * s));
        painter.restore();
    };
    head(15, 27);
    head(26, 25);
    painter.setPen(QPen(Qt::white, 1.8 * s, Qt::SolidLine, Qt::FlatCap));
    // Each stem stands 3.2 right of its head's centre, inside the 3.6 half width, so no gap shows.
    painter.drawLine(QPointF(18.2 * s, 26.5 * s), QPointF(18.2 * s, 13 * s));
    painter.drawLine(QPointF(29.2 * s, 24.5 * s), QPointF(29.2 * s, 11 * s));
    QPainterPath beam;
    // Its ends match the stems' outer edges: 18.2 - 0.9 = 17.3 and 29.2 + 0.9 = 30.1.
    beam.moveTo(17.3 * s, 12.8 * s);
    beam.lineTo(30.1 * s, 10.3 * s);
    beam.lineTo(30.1 * s, 14.1 * s);
    beam.lineTo(17.3 * s, 16.6 * s);
    beam.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.drawPath(beam);
}

#include "moc_sound_button.cpp"
