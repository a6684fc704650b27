/*
 * Draws a row of stars and turns a released mouse button into a rating. _value holds the rating at
 * once, while _fill holds the drawn opacity of each star and follows it through one animation per
 * star. A tap goes through setValue first and then emits rated; setValue itself emits nothing, so
 * a caller can set a score without causing a new rating.
 */
#include "ui/pages/single/rating_stars.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QtMath>

namespace {

// Ten corners 36 degrees apart alternate between the outer and inner radius, starting at the top.
// A box 20 wide gives radii 10 and 4.5.
QPainterPath starPath(const QRectF &box) {
    QPainterPath path;
    const QPointF centre = box.center();
    const double outer = box.width() / 2.0;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

AnimatedRatingStars::AnimatedRatingStars(double value, QWidget *parent) : QWidget(parent), _value(value) {
    setObjectName(QStringLiteral("AnimatedRatingStars"));
    setLayoutDirection(Qt::LeftToRight);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    for (int i = 1; i <= kCount; ++i) {
        // The first value appears without animation, and fractions do not fill a star: 7.4 fills
        // seven.
        _fill << (value >= i ? 1.0 : 0.0);
        auto *animation = new QVariantAnimation(this);
        animation->setDuration(300);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, i](const QVariant &v) {
            _fill[i - 1] = v.toDouble();
            update();
        });
        _animations << animation;
    }
}

void AnimatedRatingStars::setValue(double value) {
    _value = value;
    for (int i = 1; i <= kCount; ++i) {
        const double target = value >= i ? 1.0 : 0.0;
        QVariantAnimation *animation = _animations[i - 1];
        // The added 1.0 is there because qFuzzyCompare is unreliable near zero. A running star is
        // not skipped, as it may be heading for the old target.
        if (qFuzzyCompare(_fill[i - 1] + 1.0, target + 1.0) && animation->state() != QAbstractAnimation::Running)
            continue;
        animation->stop();
        // Starting from the opacity on screen avoids a jump when a fade is interrupted.
        animation->setStartValue(_fill[i - 1]);
        animation->setEndValue(target);
        animation->start();
    }
    update();
}

QPoint AnimatedRatingStars::starCentre(int star) const {
    return QPoint((star - 1) * (kStar + kGap) + kStar / 2, kStar / 2);
}

void AnimatedRatingStars::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor yellow = QColor::fromRgba(0xFFF5C518);
    QColor outline = Qt::white;
    outline.setAlphaF(0.29f);
    for (int i = 0; i < kCount; ++i) {
        const QRectF box(i * (kStar + kGap) + 1, 1, kStar - 2, kStar - 2);
        const QPainterPath path = starPath(box);
        painter.setPen(QPen(outline, 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        if (_fill[i] > 0) {
            QColor fill = yellow;
            fill.setAlphaF(float(_fill[i]));
            painter.setPen(QPen(fill, 1.4));
            painter.setBrush(fill);
            painter.drawPath(path);
        }
    }
}

void AnimatedRatingStars::mouseReleaseEvent(QMouseEvent *event) {
    const int x = qRound(event->position().x());
    // A step is 26 pixels, so x = 60 gives 60 / 26 + 1 = 3, and a gap belongs to the star on its
    // left. A small negative x also divides to 0 and would give star 1, which the rect test
    // refuses.
    const int star = x / (kStar + kGap) + 1;
    if (star < 1 || star > kCount || !rect().contains(event->position().toPoint()))
        return;
    setValue(star);
    emit rated(star);
}

#include "moc_rating_stars.cpp"
