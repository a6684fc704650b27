#pragma once

#include <QAbstractButton>

class QVariantAnimation;

// An on/off switch: a pill whose knob slides to the end side and turns pink
// when on. A press anywhere on it flips it.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    bool hitButton(const QPoint &pos) const override;

private:
    double _position = 0; // 0 off .. 1 on, follows the animation
    QVariantAnimation *_slide;
};
