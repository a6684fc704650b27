#pragma once

#include <QColor>
#include <QRectF>
#include <QVector>
#include <QWidget>

// A horizontal dotted rule across its whole width: floor(width / 12) grey
// dashes, each 6 wide and 1 high, the first at the start, the last at the
// end and equal gaps between them.
class DottedLine : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDashWidth = 6;
    static constexpr int kDashHeight = 1;
    static constexpr int kSlot = 12; // one dash per 12 pixels of width

    explicit DottedLine(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return _color; }

    // The dashes for a width, in widget coordinates (vertically centred in `height`).
    static QVector<QRectF> dashRects(int width, int height = kDashHeight);
    static int dashCount(int width) { return width > 0 ? width / kSlot : 0; }

    QSize sizeHint() const override { return {kSlot * 10, kDashHeight}; }
    QSize minimumSizeHint() const override { return {0, kDashHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor _color;
};
