#pragma once

#include <QString>
#include <QWidget>

class QVariantAnimation;

// The disk panel's round gauge: a ring filled to the used share of the disk,
// moving to a new value over a second, with the face, the percentage and the
// free space written in its middle.
class DiskGauge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 1000;
    // Changes smaller than this (in percent) are not animated.
    static constexpr double kQuietStep = 0.5;

    explicit DiskGauge(int diameter, QWidget *parent = nullptr);

    // Moves the ring to `usedPercent` (0..100) and writes the texts for it.
    void setReading(double usedPercent, const QString &freeText);

    // The value the ring is moving to, and where it is drawn now.
    double target() const { return _target; }
    double shownValue() const { return _shown; }
    QString face() const { return _face; }
    QString percentText() const { return _percent; }
    QString freeText() const { return _free; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _diameter;
    double _target = 0;
    double _shown = 0;
    QString _face;
    QString _percent;
    QString _free;
    QVariantAnimation *_animation;
};
