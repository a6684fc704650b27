/*
 * Looks up the store key on a worker thread and hands it to coroutines on the view thread. The
 * first key() call starts the lookup, calls made meanwhile wait in the same list, and later calls
 * get the cached result. The worker touches no member of the vault: it works on a copied Settings
 * and leaves its answer in a shared object, which the finished handler moves into m_key before it
 * wakes the waiters. A failed lookup returns the vault to Idle, so the next call starts again.
 */
#include "core/store/store_key_vault.h"

#include "core/store/key_file.h"
#include "core/store/secret_service_key.h"
#include "core/store/store_file.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QThread>
#include <QtDebug>

#include <sodium.h>

#include <memory>

namespace {

// The inputs of one lookup, copied before the thread starts so that the worker never reads the
// vault's members.
struct Settings {
    QString keyFile;
    QString application;
    bool trySecretService = false;
    std::chrono::milliseconds timeout{};
};

// Runs on the worker thread and may block. An existing key file comes first, so a key file made in
// an earlier run stays in use even if a Secret Service answers later; otherwise tokens protected
// with it would become unreadable.
std::optional<QByteArray> resolveKey(const Settings &settings) {
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure.
    if (sodium_init() < 0) {
        qWarning("libsodium could not be initialised; session tokens cannot be kept");
        return std::nullopt;
    }
    QByteArray key;
    QString error;
    switch (KeyFile::load(settings.keyFile, &key, &error)) {
    case KeyFile::Status::Loaded:
        return key;
    case KeyFile::Status::Missing:
        break;
    case KeyFile::Status::Invalid: {
        // Tokens protected with a damaged key are lost either way; keep the
        // file for inspection and let a fresh key take its place.
        QString moveError;
        const QString aside = StoreFile::moveAside(settings.keyFile, &moveError);
        // With the damaged file still in place no new key file can take its name, so the lookup
        // ends here without a key.
        if (aside.isEmpty()) {
            qWarning().noquote() << QStringLiteral(
                                        "Store key file %1 is unusable (%2) and could not be moved aside "
                                        "(%3); session tokens cannot be kept")
                                        .arg(settings.keyFile, error, moveError);
            return std::nullopt;
        }
        qWarning().noquote() << QStringLiteral(
                                    "Store key file %1 is unusable (%2); it is kept as %3 and a new key "
                                    "is made, so the saved session is signed out")
                                    .arg(settings.keyFile, error, aside);
        break;
    }
    }

    // Reached only when no usable key file exists: it was missing or has just been moved aside.
    if (settings.trySecretService) {
        SecretServiceKey::Result found = SecretServiceKey::fetch(settings.application, settings.timeout);
        if (found.outcome == SecretServiceKey::Outcome::Found ||
            found.outcome == SecretServiceKey::Outcome::Created)
            return found.key;
        qWarning().noquote() << QStringLiteral(
                                    "Secret Service unavailable for the store key (%1); using the key "
                                    "file %2")
                                    .arg(found.error, settings.keyFile);
    }

    if (KeyFile::createOrLoad(settings.keyFile, &key, &error))
        return key;
    qWarning().noquote() << QStringLiteral(
                                "Store key file %1 could not be created (%2); session tokens cannot be "
                                "kept")
                                .arg(settings.keyFile, error);
    return std::nullopt;
}

} // namespace

StoreKeyVault &StoreKeyVault::instance() {
    static StoreKeyVault vault;
    return vault;
}

StoreKeyVault::~StoreKeyVault() {
    // m_thread is still set only if the finished handler has not run, so the thread object is
    // still owned here. It must have ended before it is deleted.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
    if (m_key)
        sodium_memzero(m_key->data(), static_cast<size_t>(m_key->size()));
}

QString StoreKeyVault::keyFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/store.key");
}

// Affects lookups that start later; one already running keeps the value copied into its Settings.
void StoreKeyVault::setSecretServiceTimeout(std::chrono::milliseconds timeout) {
    m_timeout = timeout;
}

QCoro::Task<std::optional<QByteArray>> StoreKeyVault::key() {
    if (m_state == State::Idle)
        startResolving();
    // After the wait the result is taken from m_key and not from the state, which is Idle again
    // after a failure.
    if (m_state == State::Resolving)
        co_await m_waiters.wait();
    // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return,
    // which would empty the cached key.
    std::optional<QByteArray> key = m_key;
    co_return key;
}

void StoreKeyVault::startResolving() {
    // Set before the thread starts, so a further key() call waits for this lookup and does not
    // start a second one.
    m_state = State::Resolving;
    Settings settings;
    settings.keyFile = keyFilePath();
    settings.application = QCoreApplication::applicationName();
    // Without a session bus there is nobody to ask, and libsecret would try
    // to autolaunch one.
    settings.trySecretService = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
                                !qEnvironmentVariableIsSet("TARNIX_NO_SECRET_SERVICE");
    settings.timeout = m_timeout;

    // Shared by both lambdas, so it lives as long as either needs it. The worker writes it before
    // finished is emitted and the handler reads it afterwards, so no lock is needed.
    auto result = std::make_shared<std::optional<QByteArray>>();
    m_thread = QThread::create([settings, result] { *result = resolveKey(settings); });
    // With `this` as context, the handler is queued to the thread the vault lives in, so the
    // members change on that thread alone.
    connect(m_thread, &QThread::finished, this, [this, result] {
        m_key = std::move(*result);
        m_thread->deleteLater();
        m_thread = nullptr;
        // Waiters get the outcome either way; a failure (disk full, folder
        // not writable) is tried again by the next use instead of lasting
        // for the whole run.
        m_state = State::Ready;
        m_waiters.wakeAll();
        if (!m_key)
            m_state = State::Idle;
    });
    m_thread->start();
}

void StoreKeyVault::resetForTests() {
    if (m_thread) {
        // The order matters: waiting ends the worker, sending the posted events runs its handler,
        // and only then is the key cleared. A handler left in the queue would bring the old key
        // back after the reset.
        m_thread->wait();
        // Deliver the finished notification before forgetting the result.
        QCoreApplication::sendPostedEvents(this);
    }
    if (m_key)
        sodium_memzero(m_key->data(), static_cast<size_t>(m_key->size()));
    m_key.reset();
    m_state = State::Idle;
}

#include "moc_store_key_vault.cpp"
