#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <vector>

// One waiting coroutine's doorbell; rung at most once.
class StoreWakeup : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void woken();
};

// Coroutines waiting for the same event on the view thread. Each waiter
// listens on its own short-lived object: QCoro 0.8 delivers signal-resumes
// through queued calls on the emitting object, and a signal that fires twice
// before the first call is delivered would resume an already-finished
// coroutine. Queued calls to a deleted wakeup object are discarded by Qt.
class StoreWaitList {
public:
    // Completes on the next wakeAll() after the call.
    QCoro::Task<void> wait();
    void wakeAll();

private:
    std::vector<QPointer<StoreWakeup>> m_waiting;
};
