#pragma once

#include <QPointer>
#include <QWidget>

class MediaEngine;

// The player's seek bar: the track, the buffered part, the played part and
// the thumb, always laid out left to right. A press or a drag moves the thumb
// and seeks when the pointer is released.
class MaterialSeekBar : public QWidget {
    Q_OBJECT
public:
    explicit MaterialSeekBar(MediaEngine *engine, QWidget *parent = nullptr);

    double playedFraction() const;
    double bufferedFraction() const;
    bool dragging() const { return _dragging; }

signals:
    void seekStarted();
    void seekEnded();
    void positionChanged(qint64 positionMs);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QSize sizeHint() const override { return {300, 24}; }

private:
    double fractionAt(double x) const;

    QPointer<MediaEngine> _engine;
    bool _dragging = false;
    double _dragFraction = 0;
    qint64 _position = 0;
    qint64 _duration = 0;
    qint64 _buffered = 0;
};
