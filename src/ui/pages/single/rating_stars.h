#pragma once

#include <QList>
#include <QWidget>

class QVariantAnimation;

// Ten stars in a left-to-right row. Star i (1..10) is filled yellow while the
// value is at least i, else an outline; each change of a star animates over
// 300 ms. Tapping star i shows i at once and reports it.
class AnimatedRatingStars : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCount = 10;
    static constexpr int kStar = 22;
    static constexpr int kGap = 4;

    explicit AnimatedRatingStars(double value, QWidget *parent = nullptr);

    double value() const { return _value; }
    void setValue(double value);
    bool isFilled(int star) const { return _value >= star; }
    // The centre of star i (1..10), for taps.
    QPoint starCentre(int star) const;
    QSize sizeHint() const override { return {kCount * (kStar + kGap) - kGap, kStar}; }

signals:
    void rated(int star);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double _value;
    QList<double> _fill; // per star, 0 (outline) to 1 (filled), animated
    QList<QVariantAnimation *> _animations;
};
