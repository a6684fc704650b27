/*
 * Draws a switch on top of QAbstractButton, which keeps the checked state. Painting depends on
 * _position alone for the knob and the colour blend. A press moves it through the animation, while
 * setChecked() from code puts it at its end at once.
 */
#include "ui/pages/settings/toggle_switch.h"

#include "ui/style/style_constants.h"

#include <QPainter>
#include <QVariantAnimation>

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent), _slide(new QVariantAnimation(this)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    _slide->setDuration(150);
    connect(_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _position = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        _slide->stop();
        // Starts from where the knob is now, so a second press in mid-slide turns it back without
        // a jump.
        _slide->setStartValue(_position);
        _slide->setEndValue(on ? 1.0 : 0.0);
        _slide->start();
    });
}

void ToggleSwitch::checkStateSet() {
    // Set from outside (the stored value): no slide, the knob is there at once.
    QAbstractButton::checkStateSet();
    // A slide still running would go on overwriting _position. When toggled follows, its slide
    // starts and ends at this same position, so nothing moves.
    _slide->stop();
    _position = isChecked() ? 1.0 : 0.0;
    update();
}

QSize ToggleSwitch::sizeHint() const {
    return QSize(48, 26);
}

bool ToggleSwitch::hitButton(const QPoint &pos) const {
    return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = StyleConstants::inactiveGrey();
    const QColor on = StyleConstants::pink();
    // Blends each channel by the knob's position: at 0.5 the colour lies halfway between grey and
    // pink.
    fill.setRgbF(fill.redF() + (on.redF() - fill.redF()) * float(_position),
                 fill.greenF() + (on.greenF() - fill.greenF()) * float(_position),
                 fill.blueF() + (on.blueF() - fill.blueF()) * float(_position));
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? fill : fill.darker(150));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob travels towards the end of the reading direction when on.
    const qreal knob = track.height() - 4;
    // At 48 by 26 the track is 46 by 24, the knob 20 and the travel 22. Left to right, the knob's
    // left edge goes from 3 to 25; right to left, from 25 to 3. Both ends keep a gap of 2.
    const qreal travel = track.width() - knob - 4;
    const qreal start = layoutDirection() == Qt::RightToLeft ? track.right() - 2 - knob - travel * _position
                                                             : track.left() + 2 + travel * _position;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(start, track.top() + 2, knob, knob));
}

#include "moc_toggle_switch.cpp"
