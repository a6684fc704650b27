/*
 * Draws one choice of a preference row and keeps its colour in step with the cell the choice
 * belongs to. Text, font, size policy and enabled state are fixed once from the copied option;
 * after that a change of the cell only schedules a repaint, and the paint asks background() which
 * colour holds now.
 */
#include "ui/pages/player_settings/option_button.h"

#include "core/repositories/player_settings/settings_rows.h"
#include "ui/style/style_constants.h"

#include <QPainter>
#include <QPainterPath>

OptionButton::OptionButton(const ItemSelection &option, int height, QWidget *parent)
    : QAbstractButton(parent), _option(option), _height(height) {
    setText(SettingsRows::buttonText(option.label));
    setObjectName(QStringLiteral("option_") + option.key + QLatin1Char('_') + QString::number(option.value));
    setFont(StyleConstants::textSubTitle().font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setEnabled(option.enabled);
    setFocusPolicy(option.enabled ? Qt::TabFocus : Qt::NoFocus); // a press leaves no focus ring
    setCursor(option.enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    // The button is the receiver, so the connection ends with it even when the cell lives on. An
    // option without a cell is repainted by Qt alone.
    if (option.cell)
        connect(option.cell->notifier(), &StateNotifier::changed, this, qOverload<>(&QWidget::update));
}

QColor OptionButton::background() const {
    return _option.selected() ? selectedColor() : idleColor();
}

QSize OptionButton::sizeHint() const {
    const QFontMetrics fm(font());
    // Twelve pixels on each side: a label 60 wide gives a button 84 wide.
    return {fm.horizontalAdvance(text()) + 24, _height};
}

void OptionButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    QPainterPath shape;
    // The half pixel inset keeps the one pixel focus outline inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(shape, background());
    if (hasFocus()) {
        painter.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
        painter.drawPath(shape);
    }
    painter.setFont(font());
    painter.setPen(StyleConstants::white());
    painter.drawText(rect(), int(Qt::AlignCenter), text());
}

#include "moc_option_button.cpp"
