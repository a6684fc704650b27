/*
 * Suspends the caller until a directory dialog finishes, then gives back the first selected path,
 * or nothing.
 */
#include "ui/feedback/folder_picker.h"

#include "ui/navigation/intent_guard.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace FolderPicker {

QCoro::Task<std::optional<QString>> ask(QString title) {
    if (!IntentGuard::accept())
        co_return std::nullopt; // the second half of a double click: one picker is open
    // Turns null if the parent window deletes the dialog during the wait, hence the tests after
    // co_await.
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), title,
                                                   QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    std::optional<QString> chosen;
    if (dialog && result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = dialog->selectedFiles().first();
    // Deleted later, not at once: the coroutine may be resuming from inside the dialog's own
    // signal.
    if (dialog)
        dialog->deleteLater();
    co_return chosen;
}

} // namespace FolderPicker
