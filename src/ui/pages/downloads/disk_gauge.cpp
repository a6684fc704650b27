/*
 * Shows a disk reading as a ring with three centred lines of text. setReading() replaces the texts
 * at once but lets the ring follow: _target is where it is going, _shown is what paintEvent()
 * draws, and the animation carries _shown towards _target, asking for a repaint at each step.
 */
#include "ui/pages/downloads/disk_gauge.h"

#include "core/downloads/download_list_rules.h"
#include "ui/style/style_constants.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

DiskGauge::DiskGauge(int diameter, QWidget *parent)
    : QWidget(parent), _diameter(diameter), _animation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("diskGauge"));
    setFixedSize(diameter, diameter);
    _animation->setDuration(kAnimationMs);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _shown = value.toDouble();
        update();
    });
    // _target is already 0, so this only fills in the texts and starts no move.
    setReading(0, QStringLiteral("در حال بررسی ..."));
}

QSize DiskGauge::sizeHint() const {
    return QSize(_diameter, _diameter);
}

void DiskGauge::setReading(double usedPercent, const QString &freeText) {
    usedPercent = std::clamp(usedPercent, 0.0, 100.0);
    _face = DownloadListRules::faceFor(usedPercent);
    _percent = DownloadListRules::percentLabel(usedPercent);
    _free = freeText;
    update();
    // Compared with _target, not _shown: the same reading repeated during a move must not disturb
    // it.
    if (usedPercent == _target)
        return;
    _target = usedPercent;
    if (_animation->state() == QAbstractAnimation::Running) {
        // The start value and elapsed time stay, so frequent readings don't keep restarting the
        // second.
        _animation->setEndValue(usedPercent); // the running move heads for the new value
        return;
    }
    // The disk changes a little every second while files are written: such
    // steps are drawn at once rather than as a new second-long move.
    if (std::abs(usedPercent - _shown) < kQuietStep) {
        // With 41.2 shown, a reading of 41.5 is a step of 0.3 and jumps; 42.0 is a step of 0.8 and
        // is animated.
        _shown = usedPercent;
        update();
        return;
    }
    _animation->setStartValue(_shown);
    _animation->setEndValue(usedPercent);
    _animation->start();
}

void DiskGauge::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the ring's path, so half its thickness is taken off each side, plus a
    // pixel for the smooth edge. A diameter of 200 gives a thickness of 16, an inset of 9 and a
    // ring 182 wide.
    const qreal thickness = _diameter * 0.08;
    const QRectF ring =
        QRectF(rect()).adjusted(thickness / 2 + 1, thickness / 2 + 1, -thickness / 2 - 1, -thickness / 2 - 1);
    painter.setPen(QPen(QColor(0x2F, 0x36, 0x3F), thickness, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(ring);
    if (_shown > 0) {
        // From the top, clockwise, as far as the used share.
        const int span = -qRound(_shown / 100.0 * 360.0 * 16.0);
        painter.setPen(QPen(StyleConstants::pink(), thickness, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, negative being clockwise: 25 percent is a span
        // of -1440, starting at 1440, the top.
        painter.drawArc(ring, 90 * 16, span);
    }

    const qreal inner = ring.width() - thickness;
    QRectF column(0, 0, inner, inner);
    column.moveCenter(ring.center());
    QFont faceFont = font();
    faceFont.setPixelSize(qRound(_diameter * 0.17));
    QFont percentFont = StyleConstants::yekan(StyleConstants::Yekan::Bold, qRound(_diameter * 0.13));
    QFont freeFont =
        StyleConstants::yekan(StyleConstants::Yekan::Regular, qMax(10, qRound(_diameter * 0.075)));
    const qreal faceHeight = QFontMetricsF(faceFont).height();
    const qreal percentHeight = QFontMetricsF(percentFont).height();
    const qreal freeHeight = QFontMetricsF(freeFont).height();
    qreal y = column.center().y() - (faceHeight + percentHeight + freeHeight) / 2;

    // Each line reads in the direction of its own text: "12.50 GB" left to
    // right, "در حال بررسی ..." right to left (its dots at its left end).
    const auto line = [&](const QString &text, const QFont &lineFont, qreal height, const QColor &color) {
        painter.setPen(color);
        painter.setFont(lineFont);
        painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        painter.drawText(QRectF(column.left(), y, column.width(), height), Qt::AlignCenter, text);
        y += height;
    };
    // Each call moves y down by its line's height, so the order of the calls is the order on
    // screen.
    line(_face, faceFont, faceHeight, StyleConstants::white());
    line(_percent, percentFont, percentHeight, StyleConstants::white());
    line(_free, freeFont, freeHeight, StyleConstants::whiteSemi());
}

#include "moc_disk_gauge.cpp"
