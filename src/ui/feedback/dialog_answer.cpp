/*
 * Turns a dialog's closing into something a coroutine can await, with shared state carrying the
 * text across.
 */
#include "ui/feedback/dialog_answer.h"
#include "ui/navigation/intent_guard.h"

#include "core/state/async_event.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <memory>

QCoro::Task<std::optional<QString>> askDialog(QDialog *dialog, std::function<QString()> answer) {
    if (!IntentGuard::accept()) { // the second half of a double click: one dialog is enough
        dialog->deleteLater();
        co_return std::nullopt;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Shared, because the handlers and the queued timer may outlive this coroutine's frame.
    auto closed = std::make_shared<AsyncEvent>();
    auto text = std::make_shared<std::optional<QString>>();
    auto resume = [closed] { QTimer::singleShot(0, qApp, [closed] { closed->fire(); }); };
    QObject::connect(dialog, &QDialog::finished, dialog, [text, answer, resume](int result) {
        // Read now, while the dialog's widgets still exist.
        if (result == QDialog::Accepted)
            *text = answer();
        resume();
    });
    // Covers a dialog destroyed without finishing. After a normal close both paths run, so fire()
    // must bear a second call.
    QObject::connect(dialog, &QObject::destroyed, qApp, resume);
    dialog->open();
    co_await *closed;
    co_return std::optional<QString>(*text);
}
