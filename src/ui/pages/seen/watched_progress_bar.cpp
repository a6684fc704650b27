/*
 * Paints a rounded track and the watched share over it. The share is clamped when set, so the
 * painting can use it as it is.
 */
#include "ui/pages/seen/watched_progress_bar.h"

#include "ui/style/style_constants.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

WatchedProgressBar::WatchedProgressBar(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("watchedProgress"));
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void WatchedProgressBar::setShare(double share) {
    share = std::clamp(share, 0.0, 1.0);
    if (share == _share)
        return;
    _share = share;
    update();
}

QRectF WatchedProgressBar::filledRect() const {
    // At a width of 200 a share of 0.25 fills 50 pixels; layout direction plays no part.
    return QRectF(0, 0, width() * _share, height());
}

void WatchedProgressBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = height() / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(track, QColor(0xE0, 0xE0, 0xE0));
    // The filled part is a plain rectangle; the clip gives it the track's rounded ends.
    p.setClipPath(track);
    p.fillRect(filledRect(), StyleConstants::pink());
}

#include "moc_watched_progress_bar.cpp"
