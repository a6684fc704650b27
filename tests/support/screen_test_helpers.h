#pragma once

// Helpers for the screen tests. Header-only: a test that includes it links
// the feedback and controls libraries anyway.

#include "ui/controls/tarn_action_button.h"
#include "ui/feedback/snack_bar.h"

#include <QColor>
#include <QPalette>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testsupport {

// The texts of the message bars now shown in `window`.
inline QStringList snackMessages(QWidget *window) {
    QStringList messages;
    for (SnackBar *bar : window->findChildren<SnackBar *>())
        messages << bar->message();
    return messages;
}

// The program's dark background behind a screen shown on its own, for the pictures.
inline void paintDark(QWidget *widget) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(0x01, 0x01, 0x02));
    widget->setPalette(palette);
}

// A press in the painted part of an action button (its left margin is inert).
inline void click(TarnActionButton *button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->buttonRect().center());
}

} // namespace testsupport
