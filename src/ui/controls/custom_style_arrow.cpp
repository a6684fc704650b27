/*
 * Paints a rounded tag with a small pointer under it, as a free function for other painters and as
 * a widget that adds centred text. The widget gives the function its area less the bottom strip,
 * so the pointer falls inside the widget. Text and padding changes ask for a new layout, while
 * switching the active state only changes the colour and needs just a repaint.
 */
#include "custom_style_arrow.h"

#include "ui/style/style_constants.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

void customStyleArrow(QPainter &painter, const QRectF &area, bool active) {
    const QColor color = active ? StyleConstants::activeGreen() : StyleConstants::inactiveGrey();
    // A radius larger than half the side would bulge; clamp it to a pill.
    const qreal radius = std::min({CustomStyleArrow::kRadius, area.width() / 2, area.height() / 2});
    QPainterPath body;
    body.addRoundedRect(area, radius, radius);
    const qreal cx = area.center().x();
    const qreal half = CustomStyleArrow::kArrowWidth / 2;
    QPainterPath arrow;
    // The triangle's base lies on the body's bottom edge, and the two shapes are united before
    // filling, so they are painted as a single outline with no seam between them.
    arrow.moveTo(cx - half, area.bottom());
    arrow.lineTo(cx + half, area.bottom());
    arrow.lineTo(cx, area.bottom() + CustomStyleArrow::kArrowDepth);
    arrow.closeSubpath();
    // The render hint and pen are put back afterwards, so a caller can go on with its own painter
    // settings.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(body.united(arrow), color);
    painter.restore();
}

CustomStyleArrow::CustomStyleArrow(const QString &text, bool active, QWidget *parent)
    : CustomStyleArrow(text, active, StyleConstants::textMinBold(), parent) {}

CustomStyleArrow::CustomStyleArrow(const QString &text, bool active, const TextStyle &style, QWidget *parent)
    : QWidget(parent), _text(text), _active(active), _style(style) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CustomStyleArrow::setText(const QString &text) {
    _text = text;
    updateGeometry();
    update();
}

void CustomStyleArrow::setActive(bool active) {
    _active = active;
    update();
}

void CustomStyleArrow::setPadding(const QMargins &padding) {
    _padding = padding;
    updateGeometry();
    update();
}

QSize CustomStyleArrow::sizeHint() const {
    const QFontMetrics fm(_style.font);
    const int w = fm.horizontalAdvance(_text) + _padding.left() + _padding.right();
    const int h = fm.height() + _padding.top() + _padding.bottom();
    // The width never falls below 30 (15 for the pointer plus 2 * 15 / 2), which leaves room for
    // it under very short texts. A text 40 wide with the default padding gives 60.
    return {std::max(w, int(kArrowWidth) + 2 * int(kRadius) / 2), h + int(kArrowDepth)};
}

void CustomStyleArrow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRectF body(0, 0, width(), height() - kArrowDepth);
    customStyleArrow(painter, body, _active);
    painter.setFont(_style.font);
    painter.setPen(_style.color);
    // Centred in the body rather than in the whole widget, otherwise the pointer's strip would
    // pull the text down.
    painter.drawText(body.marginsRemoved(QMarginsF(_padding)), Qt::AlignCenter, _text);
}

#include "moc_custom_style_arrow.cpp"
