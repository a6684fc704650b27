/*
 * Draws a three-quarter arc whose start angle is driven by an endlessly looping animation. The
 * animation is started and stopped by the show and hide events, so a hidden spinner requests no
 * repaints.
 */
#include "ui/controls/arc_spinner.h"

#include "ui/style/style_constants.h"

#include <QPainter>
#include <QVariantAnimation>

ArcSpinner::ArcSpinner(int diameter, QWidget *parent)
    : QWidget(parent), _diameter(diameter), _spin(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _spin->setStartValue(0.0);
    _spin->setEndValue(360.0);
    _spin->setDuration(900);
    _spin->setLoopCount(-1);
    connect(_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void ArcSpinner::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    _spin->start();
}

void ArcSpinner::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    _spin->stop();
}

void ArcSpinner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(StyleConstants::pink(), 3);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const double r = _diameter / 2.0;
    const QRectF box(width() / 2.0 - r, height() / 2.0 - r, _diameter, _diameter);
    // drawArc counts in sixteenths of a degree, anticlockwise when positive, so the minus sign
    // turns the arc clockwise: at 90 degrees it starts at -1440 and spans 4320.
    painter.drawArc(box, -qRound(_spin->currentValue().toReal() * 16), 270 * 16);
}

#include "moc_arc_spinner.cpp"
