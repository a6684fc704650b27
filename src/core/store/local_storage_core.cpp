/*
 * Turns typed values into JSON text and back on top of the process-wide StoreBackend. Values under
 * secret keys pass through TokenProtector as well, which suspends the coroutine; other values go
 * straight to the backend. Writes carry a ticket taken before any suspension, so the order of
 * calls, not the order in which sealing ends, decides which value stays.
 */
#include "core/store/local_storage_core.h"

#include "core/store/store_backend.h"
#include "core/store/store_exception.h"
#include "core/store/store_keys.h"
#include "core/store/token_protector.h"

#include <QtDebug>

#include <set>

namespace {

bool isSecret(const QString &key) {
    return StoreKeys::isSecret(key.toStdString());
}

std::string encode(const QString &key, const nlohmann::ordered_json &value) {
    try {
        // dump() throws on text that is not valid UTF-8; the error is translated so that callers
        // see StoreException, and it names the key but not the value.
        return value.dump();
    } catch (const nlohmann::json::exception &) {
        throw StoreException(
            QStringLiteral("The value for \"%1\" cannot be stored: it holds text that is not valid UTF-8")
                .arg(key)
                .toStdString());
    }
}

// Reports a token that cannot be read back once per key and run; the token
// itself never appears in the line.
void reportUnreadableToken(const QString &key) {
    static std::set<QString> reported;
    // insert().second is true only the first time a key is added, which limits the warning to one
    // per key.
    if (reported.insert(key).second)
        qWarning().noquote()
            << QStringLiteral("Stored %1 cannot be unprotected; treating it as absent (signed out)").arg(key);
}

// The decoded value of a stored secret entry, or null when it cannot be read back.
QCoro::Task<nlohmann::ordered_json> readSecret(QString key, std::string stored) {
    // Two failures end the same way: the text cannot be unprotected, or the result is not JSON.
    // Both give null, which callers treat as absent.
    const std::optional<QByteArray> plain =
        co_await TokenProtector::unprotect(QString::fromStdString(stored));
    if (plain) {
        auto value = nlohmann::ordered_json::parse(plain->begin(), plain->end(), nullptr, false);
        if (!value.is_discarded())
            co_return value;
    }
    reportUnreadableToken(key);
    co_return nlohmann::ordered_json();
}

} // namespace

QCoro::Task<void> LocalStorageCore::save(QString key, nlohmann::ordered_json value) {
    StoreBackend &backend = StoreBackend::instance();
    // Encoding comes before the ticket, so a value that cannot be encoded throws without
    // displacing another save of the same key still in progress.
    std::string text = encode(key, value);
    const quint64 ticket = backend.ticket(key);
    if (isSecret(key)) {
        const QString sealed = co_await TokenProtector::protect(QByteArray::fromStdString(text));
        // If a newer save, a remove or a clear came in during the sealing, this ticket is outdated
        // and the backend drops the value.
        backend.commitValue(key, sealed.toStdString(), ticket);
        co_return;
    }
    backend.commitValue(key, std::move(text), ticket);
}

QCoro::Task<nlohmann::ordered_json> LocalStorageCore::read(QString key) {
    std::optional<std::string> stored = StoreBackend::instance().text(key);
    if (!stored)
        co_return nlohmann::ordered_json();
    if (isSecret(key))
        co_return co_await readSecret(key, std::move(*stored));
    // Entries are checked when the file is loaded, so this always decodes.
    auto value = nlohmann::ordered_json::parse(*stored, nullptr, false);
    co_return value.is_discarded() ? nlohmann::ordered_json() : value;
}

QCoro::Task<bool> LocalStorageCore::exist(QString key) {
    std::optional<std::string> stored = StoreBackend::instance().text(key);
    if (!stored)
        co_return false;
    if (isSecret(key)) {
        // Agrees with read: a token that cannot be read back is not there.
        const nlohmann::ordered_json value = co_await readSecret(key, std::move(*stored));
        co_return !value.is_null();
    }
    co_return true;
}

QCoro::Task<void> LocalStorageCore::remove(QString key) {
    StoreBackend &backend = StoreBackend::instance();
    // Taking a new ticket also outdates a save of this key that is still being sealed, so it
    // cannot bring the entry back afterwards.
    backend.commitRemove(key, backend.ticket(key));
    co_return;
}

QCoro::Task<void> LocalStorageCore::clear() {
    StoreBackend &backend = StoreBackend::instance();
    const quint64 generation = backend.removeAll();
    // Memory is already empty here; a false result means that the disk write failed or that
    // nothing is saved in this run.
    if (!co_await backend.settled(generation))
        throw StoreException("The local store could not be cleared on disk");
}

bool LocalStorageCore::flush() {
    return StoreBackend::instance().flush();
}
