/*
 * Lets coroutines sleep until the next wakeAll(), each through its own wakeup object.
 */
#include "core/store/store_wait_list.h"

#include <QCoro/QCoroSignal>

#include <memory>
#include <utility>

namespace {
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};
} // namespace

QCoro::Task<void> StoreWaitList::wait() {
    // Deleted later, never inside the call that resumes this coroutine.
    std::unique_ptr<StoreWakeup, DeleteLater> wakeup(new StoreWakeup);
    m_waiting.emplace_back(wakeup.get());
    co_await qCoro(wakeup.get(), &StoreWakeup::woken);
}

void StoreWaitList::wakeAll() {
    // The list is emptied before any signal goes out, so a wait() made during the loop belongs to
    // the next wakeAll().
    const auto waiting = std::exchange(m_waiting, {});
    for (const QPointer<StoreWakeup> &wakeup : waiting)
        if (wakeup)
            Q_EMIT wakeup->woken();
}

#include "moc_store_wait_list.cpp"
