#pragma once

#include "core/store/store_wait_list.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class QThread;

// Finds the 32-byte key that protects the session tokens at rest, once per
// process and off the view thread: the key file in the user's data folder
// when it exists, else the Secret Service when one answers in time, else a
// new key file. Reading the key never blocks the view thread.
class StoreKeyVault : public QObject {
    Q_OBJECT
public:
    static StoreKeyVault &instance();
    ~StoreKeyVault() override;

    // The key, or nothing when none can be had (then tokens cannot be saved
    // and stored ones read as absent).
    QCoro::Task<std::optional<QByteArray>> key();

    // Path of the fallback key file ("store.key" in the per-user data folder).
    static QString keyFilePath();

    // How long the Secret Service may take to answer (default 3 s).
    void setSecretServiceTimeout(std::chrono::milliseconds timeout);

    // Test hook: forget the key so that the next use looks it up again, as a
    // new process would.
    void resetForTests();

private:
    StoreKeyVault() = default;
    void startResolving();

    enum class State { Idle, Resolving, Ready };
    State m_state = State::Idle;
    std::optional<QByteArray> m_key;
    QThread *m_thread = nullptr;
    StoreWaitList m_waiters;
    std::chrono::milliseconds m_timeout{3000};
};
