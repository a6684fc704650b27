#pragma once

#include <QCoro/QCoroTask>
#include <QDir>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

namespace testsupport {

namespace detail {
// QCoro's waitFor never returns when the task throws; this runs the task in a
// coroutine of our own that keeps the failure and rethrows it to the caller.
template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};
template <> struct Outcome<void> {
    std::exception_ptr error;
    bool done = false;
};
template <typename T> QCoro::Task<void> drive(QCoro::Task<T> task, Outcome<T> *outcome) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}
void spinUntil(const bool &done);
} // namespace detail

// Runs a coroutine to completion on the test's event loop and returns its
// value, or rethrows its failure.
template <typename T> T await(QCoro::Task<T> &&task) {
    detail::Outcome<T> outcome;
    auto driver = detail::drive(std::move(task), &outcome);
    detail::spinUntil(outcome.done);
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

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

// The leftmost and rightmost columns of a widget's picture that differ from
// its background (the pixel at the middle of its left edge); {-1, -1} when
// nothing is drawn on it. Where a label's text really stands.
std::pair<int, int> inkSpan(QWidget *widget);

} // namespace testsupport
