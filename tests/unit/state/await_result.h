#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

// Runs a coroutine to completion on the test's event loop and returns its
// value or rethrows its failure (QCoro::waitFor never returns when the
// awaited task throws).
namespace awaiting {

namespace detail {
template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};
template <typename T> QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task) {
    Outcome<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(task));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return Outcome<T>(std::move(outcome));
}
struct VoidOutcome {
    std::exception_ptr error;
};
inline QCoro::Task<VoidOutcome> captureVoid(QCoro::Task<void> task) {
    VoidOutcome outcome;
    try {
        co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return VoidOutcome(outcome);
}
} // namespace detail

template <typename T> T result(QCoro::Task<T> &&task) {
    detail::Outcome<T> outcome = QCoro::waitFor(detail::capture<T>(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

inline void result(QCoro::Task<void> &&task) {
    if (std::exception_ptr error = QCoro::waitFor(detail::captureVoid(std::move(task))).error)
        std::rethrow_exception(error);
}

} // namespace awaiting
