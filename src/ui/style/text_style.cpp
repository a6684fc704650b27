#include "text_style.h"

#include <QPalette>
#include <QWidget>

void TextStyle::applyTo(QWidget *widget) const {
    if (!widget)
        return;
    widget->setFont(font);
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
}
