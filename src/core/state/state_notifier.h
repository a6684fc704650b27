#pragma once

#include <QObject>

// Change signal for the state templates (a template cannot be a Q_OBJECT).
// Observers connect to `changed`; its lifetime also tells a running coroutine
// whether the state object it belongs to still exists.
class StateNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void notify() { emit changed(); }

signals:
    void changed();
};
