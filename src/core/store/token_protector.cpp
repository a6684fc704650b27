/*
 * Turns a secret into prefixed base64 text and back, with DPAPI on Windows and a libsodium
 * secretbox elsewhere. Both directions are coroutines because the Unix branch may have to wait for
 * StoreKeyVault. They treat failure differently: protect() throws, so a secret is never returned
 * unprotected, while unprotect() returns nothing, so an unreadable entry looks like an absent one.
 */
#include "core/store/token_protector.h"

#include "core/store/store_exception.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <wincrypt.h>
#else
#include "core/store/store_key_vault.h"
#include <sodium.h>
#endif

namespace {

#ifdef Q_OS_WIN
const QLatin1String kPrefix("dp1:");

// Binds the blobs to this program; DPAPI binds them to the Windows user.
DATA_BLOB entropy() {
    // The array length includes the terminating null, which the size below leaves out. Changing
    // this text makes existing blobs unreadable.
    static const char kEntropy[] = "tarnix-store";
    return {sizeof(kEntropy) - 1, reinterpret_cast<BYTE *>(const_cast<char *>(kEntropy))};
}
#else
// Differs from the Windows prefix, so a value written on the other platform is turned away before
// decoding.
const QLatin1String kPrefix("tx1:");
#endif

} // namespace

QCoro::Task<QString> TokenProtector::protect(QByteArray plain) {
#ifdef Q_OS_WIN
    DATA_BLOB in{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE *>(plain.data())};
    DATA_BLOB extra = entropy();
    DATA_BLOB out{0, nullptr};
    if (!CryptProtectData(&in, L"Tarnix", &extra, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw StoreException("The session token could not be protected (CryptProtectData failed)");
    // The blob is copied first because DPAPI allocated the buffer and LocalFree releases it.
    const QByteArray blob(reinterpret_cast<const char *>(out.pbData), static_cast<qsizetype>(out.cbData));
    LocalFree(out.pbData);
    SecureZeroMemory(plain.data(), static_cast<SIZE_T>(plain.size()));
    co_return kPrefix + QString::fromLatin1(blob.toBase64());
#else
    if (sodium_init() < 0)
        throw StoreException("The session token could not be protected: libsodium could not be initialised");
    const std::optional<QByteArray> key = co_await StoreKeyVault::instance().key();
    if (!key)
        throw StoreException("The session token could not be protected: no store key is available");
    // Laid out as nonce, authentication tag, ciphertext. With a 24-byte nonce and a 16-byte tag, a
    // 100-byte token gives a 140-byte box.
    QByteArray box(static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) +
                       plain.size(),
                   Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    // Each call needs a fresh nonce, since reusing one under the same key would expose the
    // content. It is not secret and is stored in front of the box.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key->constData()));
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    co_return kPrefix + QString::fromLatin1(box.toBase64());
#endif
}

QCoro::Task<std::optional<QByteArray>> TokenProtector::unprotect(QString stored) {
    if (!stored.startsWith(kPrefix))
        co_return std::nullopt;
    // Strict decoding rejects damaged text; the default mode would skip invalid characters.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        co_return std::nullopt;
    const QByteArray &blob = decoded.decoded;
#ifdef Q_OS_WIN
    DATA_BLOB in{static_cast<DWORD>(blob.size()),
                 reinterpret_cast<BYTE *>(const_cast<char *>(blob.constData()))};
    DATA_BLOB extra = entropy();
    DATA_BLOB out{0, nullptr};
    if (!CryptUnprotectData(&in, nullptr, &extra, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        co_return std::nullopt;
    QByteArray plain(reinterpret_cast<const char *>(out.pbData), static_cast<qsizetype>(out.cbData));
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    co_return plain;
#else
    constexpr auto overhead = static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    // Without the size check the length of `plain` below could become negative. A blob of exactly
    // 40 bytes is valid and holds an empty text.
    if (blob.size() < overhead || sodium_init() < 0)
        co_return std::nullopt;
    const std::optional<QByteArray> key = co_await StoreKeyVault::instance().key();
    if (!key)
        co_return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(blob.constData());
    QByteArray plain(blob.size() - overhead, Qt::Uninitialized);
    // The tag is checked before anything is decrypted, so a wrong key or a changed byte fails here
    // and yields no garbled text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(blob.size()) - crypto_secretbox_NONCEBYTES,
                                   nonce, reinterpret_cast<const unsigned char *>(key->constData())) != 0)
        co_return std::nullopt;
    co_return plain;
#endif
}
