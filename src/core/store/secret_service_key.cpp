// libsecret pulls in GLib headers whose fields are named like Qt's keywords
// ("signals"); Qt's headers may already be in (the precompiled header), so
// the keyword macro is set aside around them.
#if defined(__linux__)
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")
// Selects the libsecret implementation below; without it fetch() is the stub at the end, which
// reports Failed.
#define TARNIX_HAVE_SECRET_SERVICE 1
#endif

#include "core/store/secret_service_key.h"

#include "core/store/key_file.h"

#include <sodium.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#ifdef TARNIX_HAVE_SECRET_SERVICE

namespace {

// Lookup and store must use the same schema name and attribute. Changing either would make an
// existing key unfindable, and a new one would be created in its place.
const SecretSchema kSchema = {
    "org.tarnix.StoreKey",
    SECRET_SCHEMA_NONE,
    {
        {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
};

// Takes ownership of the error: the text is copied before the GError is freed, so the caller must
// not use the pointer again.
QString takeError(GError *error) {
    const QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

// Blocks on the Secret Service, so it runs on the helper thread. The result starts as Failed and
// changes only once a usable key is in hand, so early returns need to set just the error text.
SecretServiceKey::Result lookupOrCreate(const QByteArray &application, GCancellable *cancellable) {
    // The key is fetched once per process; drop libsecret's cached service
    // proxy afterwards instead of keeping a bus connection for nothing.
    struct Disconnect {
        ~Disconnect() { secret_service_disconnect(); }
    } disconnect;
    SecretServiceKey::Result result;
    GError *error = nullptr;
    gchar *stored = secret_password_lookup_sync(&kSchema, cancellable, &error, "application",
                                                application.constData(), nullptr);
    // An error is kept apart from "no item": a null result without an error means the key does not
    // exist yet. Creating one after an error could replace a key that was merely out of reach.
    if (error) {
        result.error = takeError(error);
        return result;
    }
    if (stored) {
        const auto decoded =
            QByteArray::fromBase64Encoding(QByteArray(stored), QByteArray::AbortOnBase64DecodingErrors);
        // The text was copied into a QByteArray for decoding, so libsecret's buffer can be
        // released on the good and the bad path alike.
        secret_password_free(stored);
        if (!decoded || decoded.decoded.size() != KeyFile::keySize) {
            // Someone else's item under our name; leave it untouched.
            result.error = QStringLiteral("the stored key is malformed");
            return result;
        }
        result.outcome = SecretServiceKey::Outcome::Found;
        result.key = decoded.decoded;
        return result;
    }

    QByteArray fresh(KeyFile::keySize, Qt::Uninitialized);
    randombytes_buf(fresh.data(), static_cast<size_t>(fresh.size()));
    // libsecret stores passwords as text, so the raw bytes are encoded: 32 bytes become 44 Base64
    // characters, and the lookup above expects 32 again after decoding.
    QByteArray encoded = fresh.toBase64();
    const gboolean stored_ok = secret_password_store_sync(
        &kSchema, SECRET_COLLECTION_DEFAULT, "Tarnix store key", encoded.constData(), cancellable, &error,
        "application", application.constData(), nullptr);
    sodium_memzero(encoded.data(), static_cast<size_t>(encoded.size()));
    if (!stored_ok || error) {
        // A key that was not stored is wiped and not returned; data sealed with it could not be
        // opened in the next run.
        sodium_memzero(fresh.data(), static_cast<size_t>(fresh.size()));
        result.error = error ? takeError(error) : QStringLiteral("the key could not be stored");
        return result;
    }
    result.outcome = SecretServiceKey::Outcome::Created;
    result.key = fresh;
    // data() detaches `fresh` from the buffer shared with result.key, so the returned key keeps
    // its bytes.
    sodium_memzero(fresh.data(), static_cast<size_t>(fresh.size()));
    return result;
}

// Shared by the waiting caller and the helper thread; whichever ends last frees it.
struct Attempt {
    Attempt() : cancellable(g_cancellable_new()) {}
    ~Attempt() { g_object_unref(cancellable); }
    Attempt(const Attempt &) = delete;
    Attempt &operator=(const Attempt &) = delete;

    GCancellable *cancellable;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    SecretServiceKey::Result result;
};

} // namespace

// Runs the lookup on a helper thread and waits for it up to `timeout`. libsodium is initialised
// first, because the helper draws random bytes and wipes memory with it.
SecretServiceKey::Result SecretServiceKey::fetch(const QString &application,
                                                 std::chrono::milliseconds timeout) {
    if (sodium_init() < 0)
        return {Outcome::Failed, {}, QStringLiteral("libsodium could not be initialised")};
    auto attempt = std::make_shared<Attempt>();
    const QByteArray app = application.toUtf8();
    // Detached, since joining would wait for the blocked call beyond the timeout. The lambda holds
    // its own copies of `attempt` and `app`, so nothing refers to this stack frame after fetch()
    // returns.
    std::thread([attempt, app] {
        Result result = lookupOrCreate(app, attempt->cancellable);
        // Locked only after the blocking lookup; holding the mutex during it would keep the
        // caller's timed wait from returning.
        std::lock_guard lock(attempt->mutex);
        attempt->result = std::move(result);
        attempt->finished = true;
        attempt->done.notify_all();
    }).detach();

    std::unique_lock lock(attempt->mutex);
    // The predicate covers spurious wake-ups and a helper that finished before the wait began;
    // false means still unfinished at the deadline.
    if (!attempt->done.wait_for(lock, timeout, [&] { return attempt->finished; })) {
        // Cancelling only asks the call to stop. A late result lands in `attempt` and is not read;
        // if a new key was stored after all, the next fetch finds it.
        g_cancellable_cancel(attempt->cancellable);
        return {Outcome::TimedOut, {}, QStringLiteral("no answer within %1 ms").arg(timeout.count())};
    }
    // `lock` is declared after `attempt`, so the mutex is released before this reference to its
    // owner goes away.
    return std::move(attempt->result);
}

#else

SecretServiceKey::Result SecretServiceKey::fetch(const QString &, std::chrono::milliseconds) {
    return {Outcome::Failed, {}, QStringLiteral("no Secret Service on this platform")};
}

#endif
