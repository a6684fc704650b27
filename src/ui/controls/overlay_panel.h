#pragma once

#include <QWidget>

// A dialog drawn inside the window: it covers the whole window with a dimmed
// backdrop and holds a box in the middle. A tap outside the box closes it
// (and deletes it), and so does Esc.
class OverlayPanel : public QWidget {
    Q_OBJECT
public:
    // `boxWidth` in pixels; a value between 0 and 1 is a share of the window's width.
    OverlayPanel(QWidget *window, double boxWidth);

    QWidget *box() const { return _box; }
    // A sheet along the bottom edge (top corners rounded) instead of a box in the middle.
    void setBottomSheet(bool sheet);
    // A box of this share of the window's height (0: as high as its content).
    void setBoxHeightShare(double share);
    // Shows it over the window, on top.
    void present();
    // Whether a tap outside the box closes it (it does unless told otherwise).
    void setClosesOnTapOutside(bool closes) { _tapOutsideCloses = closes; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _place();

    QWidget *_box;
    double _boxWidth;
    bool _sheet = false;
    double _heightShare = 0;
    bool _tapOutsideCloses = true;
};
