#pragma once

#include <QString>

class QDialog;
class QWidget;

// The question asked before deleting something the user made or kept: the
// question over a pink confirm button ("confirm") and "انصراف" ("cancel");
// confirm accepts the dialog, cancel rejects it. Not shown yet.
QDialog *makeDeleteQuestion(QWidget *window, const QString &question, const QString &confirmLabel);
