/*
 * Paints a small rounded chip that sizes itself to its text, measured in the bold caption font set
 * at construction.
 */
#include "ui/pages/tickets/status_chip.h"

#include "ui/style/style_constants.h"

#include <QFontMetrics>
#include <QPainter>

StatusChip::StatusChip(const QString &text, const QColor &color, QWidget *parent)
    : QWidget(parent), _text(text), _color(color) {
    setObjectName(QStringLiteral("StatusChip"));
    setFont(StyleConstants::textCaptionBold().font);
}

QSize StatusChip::sizeHint() const {
    const QFontMetrics metrics(font());
    // The centred text gets 12 px on either side and 5 px above and below.
    return {metrics.horizontalAdvance(_text) + 24, metrics.height() + 10};
}

void StatusChip::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = _color;
    fill.setAlphaF(0.2f);
    // The half-pixel inset keeps the 1 px border wholly inside the widget, where it isn't clipped.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(_color, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(area, 8, 8);
    painter.setPen(_color);
    painter.drawText(rect(), Qt::AlignCenter, _text);
}

#include "moc_status_chip.cpp"
