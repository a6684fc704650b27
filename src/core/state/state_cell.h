#pragma once

#include "core/state/state_notifier.h"

#include <memory>
#include <utility>

// An app-wide value with a default. `set` publishes `changed` only when the
// value really changes, so observers redraw once per change.
template <typename T> class StateCell {
public:
    explicit StateCell(T defaultValue = T())
        : _default(defaultValue), _value(std::move(defaultValue)),
          _notifier(std::make_unique<StateNotifier>()) {}

    const T &value() const { return _value; }
    const T &defaultValue() const { return _default; }

    void set(T value) {
        if (_value == value)
            return;
        _value = std::move(value);
        _notifier->notify();
    }

    void reset() { set(_default); }

    StateNotifier *notifier() const { return _notifier.get(); }

private:
    T _default;
    T _value;
    std::unique_ptr<StateNotifier> _notifier;
};
