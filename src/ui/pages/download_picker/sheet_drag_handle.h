#pragma once

#include <QWidget>

// The grip at the top of a bottom sheet. Dragging it moves the sheet down
// with the pointer; letting go far enough down dismisses the sheet, anywhere
// else puts it back.
class SheetDragHandle : public QWidget {
    Q_OBJECT
public:
    explicit SheetDragHandle(QWidget *parent = nullptr);

signals:
    // How far down (never up) the pointer is from where the drag began.
    void dragged(int distance);
    void released(int distance);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int _distance(QMouseEvent *event) const;

    qreal _startY = 0;
    bool _dragging = false;
};
