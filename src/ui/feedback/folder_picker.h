#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// The system's folder dialog, window-modal and without a nested event loop:
// the caller's coroutine waits for the answer while the window keeps
// painting and transfers keep running. None when the user cancels.
namespace FolderPicker {

QCoro::Task<std::optional<QString>> ask(QString title);

} // namespace FolderPicker
