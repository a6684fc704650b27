/*
 * Puts a text style on an existing widget, or on a label newly made for the text.
 */
#include "text_style.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

void TextStyle::applyTo(QWidget *widget) const {
    if (!widget)
        return;
    widget->setFont(font);
    QPalette palette = widget->palette();
    // Widget kinds differ in the role they draw text with, so all three are set.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
}

QLabel *plainLabel(const QString &text, const TextStyle &style, QWidget *parent) {
    auto *label = new QLabel(parent);
    // The default format would guess markup from the text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    style.applyTo(label);
    return label;
}
