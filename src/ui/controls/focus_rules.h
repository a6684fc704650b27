#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

// Panels over a surface that owns the keys (the player): a click on one of
// their buttons must not take the keyboard away from the surface, yet Tab
// still reaches every control. Text inputs keep taking focus on a click.
inline void keepClicksFromTakingFocus(QWidget *root) {
    const auto takesText = [](QWidget *widget) {
        return qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget) ||
               qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget);
    };
    const QList<QWidget *> widgets = root->findChildren<QWidget *>() << root;
    for (QWidget *widget : widgets) {
        if ((widget->focusPolicy() & Qt::ClickFocus) && !takesText(widget))
            widget->setFocusPolicy(Qt::TabFocus);
    }
}
