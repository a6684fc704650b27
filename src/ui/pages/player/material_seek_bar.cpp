/*
 * Draws a playback position bar and turns pointer drags into one seek. Engine signals feed the
 * cached position, duration and buffered values, and each change schedules a repaint that scales
 * them to the widget's width. A left press switches to a drag fraction that follows the pointer
 * and overrides the engine's position. Moves only announce the position under the pointer, and the
 * engine is asked to seek once, on release.
 */
#include "ui/pages/player/material_seek_bar.h"

#include "core/playback/media_engine.h"
#include "ui/style/style_constants.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr double kTrack = 8;
constexpr double kThumb = 17;

// Gives 0 for an unknown (zero) duration, so nothing divides by zero, and caps a position past the
// end at 1. For example, 30000 of 120000 ms gives 0.25.
double ratio(qint64 part, qint64 whole) {
    if (part <= 0 || whole <= 0)
        return 0;
    return std::clamp(double(part) / double(whole), 0.0, 1.0);
}
} // namespace

MaterialSeekBar::MaterialSeekBar(MediaEngine *engine, QWidget *parent) : QWidget(parent), _engine(engine) {
    setObjectName(QStringLiteral("materialSeekBar"));
    setLayoutDirection(Qt::LeftToRight);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(24);
    if (!engine)
        return;
    _position = engine->position();
    _duration = engine->duration();
    _buffered = engine->bufferedPosition();
    connect(engine, &MediaEngine::playingChanged, this, qOverload<>(&QWidget::update));
    connect(engine, &MediaEngine::completedChanged, this, [this](bool) {
        _position = 0;
        update();
    });
    connect(engine, &MediaEngine::positionChanged, this, [this](qint64 position) {
        // Playback goes on during a drag, so positions reported meanwhile are dropped. The release
        // stores the new one.
        if (_dragging)
            return;
        _position = position;
        update();
    });
    connect(engine, &MediaEngine::durationChanged, this, [this](qint64 duration) {
        _duration = duration;
        update();
    });
    connect(engine, &MediaEngine::bufferedPositionChanged, this, [this](qint64 buffered) {
        _buffered = buffered;
        update();
    });
}

double MaterialSeekBar::playedFraction() const { return _dragging ? _dragFraction : ratio(_position, _duration); }

double MaterialSeekBar::bufferedFraction() const { return ratio(_buffered, _duration); }

double MaterialSeekBar::fractionAt(double x) const { return width() > 0 ? std::clamp(x / width(), 0.0, 1.0) : 0.0; }

void MaterialSeekBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double w = width();
    const double y = (height() - kTrack) / 2.0;
    painter.setBrush(QColor(255, 255, 255, 61)); // white at 24 %
    painter.drawRoundedRect(QRectF(0, y, w, kTrack), kTrack / 2, kTrack / 2);
    QColor buffered = StyleConstants::pink();
    buffered.setAlphaF(0.4);
    painter.setBrush(buffered);
    painter.drawRoundedRect(QRectF(0, y, bufferedFraction() * w, kTrack), kTrack / 2, kTrack / 2);
    const double played = playedFraction() * w;
    painter.setBrush(StyleConstants::pink());
    painter.drawRoundedRect(QRectF(0, y, played, kTrack), kTrack / 2, kTrack / 2);
    // Keeps the whole thumb inside the widget: at a width of 300 its centre stays between 8.5 and
    // 291.5. The inner max keeps the upper bound from falling below the lower one in a very narrow
    // widget, which std::clamp does not allow.
    const double thumbX = std::clamp(played, kThumb / 2, std::max(kThumb / 2, w - kThumb / 2));
    painter.drawEllipse(QPointF(thumbX, height() / 2.0), kThumb / 2, kThumb / 2);
}

void MaterialSeekBar::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    emit seekStarted();
    _dragging = true;
    _dragFraction = fractionAt(event->position().x());
    emit positionChanged(qint64(double(_duration) * _dragFraction));
    update();
}

void MaterialSeekBar::mouseMoveEvent(QMouseEvent *event) {
    if (!_dragging)
        return;
    _dragFraction = fractionAt(event->position().x());
    if (_duration > 0)
        emit positionChanged(qint64(double(_duration) * _dragFraction));
    update();
}

void MaterialSeekBar::mouseReleaseEvent(QMouseEvent *event) {
    if (!_dragging || event->button() != Qt::LeftButton)
        return;
    _dragFraction = fractionAt(event->position().x());
    _dragging = false;
    // Ending the drag makes playedFraction() read _position again, so the target is stored here
    // first. Otherwise the thumb would jump back until the engine reports its new position.
    _position = qint64(double(_duration) * _dragFraction);
    if (_engine && _duration > 0)
        _engine->seek(_position);
    emit seekEnded();
    update();
}

#include "moc_material_seek_bar.cpp"
