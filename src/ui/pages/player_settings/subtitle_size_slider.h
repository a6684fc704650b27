#pragma once

#include <QSlider>

// The subtitle size slider: 0 to 100 from left to right (in every layout
// direction), a dot and a label at every 25 ("خیلی کوچک" to "خیلی بزرگ"). A
// press or a drag moves the thumb under the pointer; arrow keys move it by a
// tick.
class SubtitleSizeSlider : public QSlider {
    Q_OBJECT
public:
    explicit SubtitleSizeSlider(QWidget *parent = nullptr);

    // Slider value at a horizontal position, and the position of a value.
    int valueAt(int x) const;
    int xOf(int value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static constexpr int kThumbRadius = 9;
    static constexpr int kGrooveY = 14;
    int _margin() const;
};
