#pragma once

#include <QPointer>
#include <QWidget>

// Takes a widget off the screen now and deletes it once the event being
// handled is over: the click that asked for its removal may be running in
// it or in one of its children, and deleting it there frees what the
// handler is about to read.
inline void retireWidget(QWidget *widget) {
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
}
// The same for a widget kept by a guarded pointer, which is cleared at once.
template <typename T> void retireWidget(QPointer<T> &widget) {
    retireWidget(static_cast<QWidget *>(widget.data()));
    widget.clear();
}
