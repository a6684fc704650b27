#pragma once

#include "ui/style/text_style.h"

#include <QMargins>
#include <QWidget>

class QPainter;

// Paints a small tag: a rounded rectangle (corner radius 15) filling `area`
// and, just below its bottom edge, a downward triangle 15 wide and 5 deep,
// centred. Green 0xFF4CAF50 when active, dark grey 0xFF3F3F3F otherwise.
// The triangle lies outside `area`; leave 5 pixels free below it.
void customStyleArrow(QPainter &painter, const QRectF &area, bool active);

// A text tag drawn with customStyleArrow, e.g. "فعال" on account panels.
// The widget's last 5 pixels hold the triangle.
class CustomStyleArrow : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kRadius = 15;
    static constexpr qreal kArrowWidth = 15;
    static constexpr qreal kArrowDepth = 5;

    CustomStyleArrow(const QString &text, bool active, QWidget *parent = nullptr);
    CustomStyleArrow(const QString &text, bool active, const TextStyle &style, QWidget *parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString &text);
    bool isActive() const { return _active; }
    void setActive(bool active);
    void setPadding(const QMargins &padding);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _text;
    bool _active;
    TextStyle _style;
    QMargins _padding{10, 2, 10, 2};
};
