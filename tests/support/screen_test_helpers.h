#pragma once

// Helpers for the screen tests. Header-only: a test that includes it links
// the feedback and controls libraries anyway.

#include "ui/controls/tarn_action_button.h"
#include "ui/feedback/snack_bar.h"

#include <QColor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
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

// A user's double click: two press and release pairs a few milliseconds
// apart, as a mouse sends them. QTest's own clicks are spaced by the
// double-click interval on purpose, and QTest::mouseDClick sends no click on
// Qt 6.4, so the events are made here on QTest's clock.
inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint at) {
    QTest::lastMouseTimestamp += 5;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(ulong(QTest::lastMouseTimestamp));
    QCoreApplication::sendEvent(widget, &event);
}
// The second press of a double click: Qt delivers it as a press and a
// double-click event, then the release.
inline void secondClick(QWidget *target, QPoint at) {
    sendMouse(target, QEvent::MouseButtonPress, at);
    sendMouse(target, QEvent::MouseButtonDblClick, at);
    sendMouse(target, QEvent::MouseButtonRelease, at);
    QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval();
}
// A double click whose second click lands on `second` (the first may have
// replaced what was under the pointer).
inline void doubleClick(QWidget *first, QPoint firstAt, QWidget *second, QPoint secondAt) {
    const QPointer<QWidget> target = second;
    sendMouse(first, QEvent::MouseButtonPress, firstAt);
    sendMouse(first, QEvent::MouseButtonRelease, firstAt);
    if (target)
        secondClick(target, secondAt);
}
// The second click lands on whatever is under the pointer by then: what the
// first click did has had its turn of the event loop, as between a user's
// two clicks.
inline void doubleClick(QWidget *widget, QPoint at = QPoint()) {
    if (at.isNull())
        at = widget->rect().center();
    const QPoint global = widget->mapToGlobal(at);
    const QPointer<QWidget> top = widget->window();
    sendMouse(widget, QEvent::MouseButtonPress, at);
    sendMouse(widget, QEvent::MouseButtonRelease, at);
    QCoreApplication::processEvents();
    if (!top)
        return;
    QWidget *under = top->childAt(top->mapFromGlobal(global));
    if (!under)
        under = top;
    secondClick(under, under->mapFromGlobal(global));
}
inline void doubleClick(TarnActionButton *button) { doubleClick(button, button->buttonRect().center()); }

} // namespace testsupport
