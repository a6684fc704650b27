#pragma once

#include <QCoro/QCoroTask>
#include <QDir>
#include <QString>
#include <chrono>
#include <functional>

class QWidget;

namespace testsupport {

// Runs a coroutine to completion on the test's event loop and returns its value.
template <typename T> T await(QCoro::Task<T> &&task) { return QCoro::waitFor(std::move(task)); }
inline void await(QCoro::Task<void> &&task) { QCoro::waitFor(std::move(task)); }

// Spins the event loop until the predicate holds or the time-out passes.
// Returns whether the predicate held; never sleeps blindly.
bool waitUntil(const std::function<bool()> &predicate,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

// Root of the source tree (for fixtures) and a fresh per-process scratch folder
// that also serves as the user's home, data, config and cache folders.
QString sourceDir();
QString scratchDir();

// Saves a widget's picture under <build>/test-shots/<name>.png and returns the path.
QString saveShot(QWidget *widget, const QString &name);

} // namespace testsupport
