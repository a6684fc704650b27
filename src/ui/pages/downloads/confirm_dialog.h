#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QDialog;
class QWidget;

// The downloads screen's questions: a title, a message and one or two
// buttons, in the look of the program's other confirmations. Enter presses
// the confirming button, Esc closes the question as a cancel.
namespace ConfirmDialog {

// Builds the question (not yet shown). `cancelText` empty: a notice with the
// single button `confirmText`.
QDialog *make(QWidget *window, const QString &title, const QString &message, const QString &confirmText,
              const QString &cancelText);

// Shows the question over `window` and waits: true when it was confirmed.
QCoro::Task<bool> ask(QWidget *window, QString title, QString message, QString confirmText,
                      QString cancelText);

} // namespace ConfirmDialog
