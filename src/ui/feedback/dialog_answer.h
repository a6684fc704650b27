#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class QDialog;

// Opens `dialog` (window-modal, deleted when it closes) and waits for it:
// the text `answer` reads from it when it was accepted, nothing otherwise
// (also when its window goes first). The waiter resumes from the event loop,
// never inside the dialog's own closing.
QCoro::Task<std::optional<QString>> askDialog(QDialog *dialog, std::function<QString()> answer);
