#pragma once

#include <QtGlobal>

#include <initializer_list>
#include <optional>
#include <utility>

// Arithmetic on integers that came from outside (the service, a file): a
// result that does not fit in 64 bits is absent, never a wrapped number.
namespace CheckedInt {

inline std::optional<qint64> times(qint64 a, qint64 b) {
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::nullopt;
    return product;
}

inline std::optional<qint64> plus(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

// a × unitA + b × unitB + …, e.g. days, hours and minutes in seconds.
inline std::optional<qint64> sumOfProducts(std::initializer_list<std::pair<qint64, qint64>> terms) {
    qint64 total = 0;
    for (const auto &[value, unit] : terms) {
        const std::optional<qint64> product = times(value, unit);
        const std::optional<qint64> sum = product ? plus(total, *product) : std::nullopt;
        if (!sum)
            return std::nullopt;
        total = *sum;
    }
    return total;
}

} // namespace CheckedInt
