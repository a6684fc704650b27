#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// Protects a secret entry for the operating-system user before it is stored
// and unprotects it when read. Linux and other Unix systems: libsodium
// crypto_secretbox under the key from StoreKeyVault ("tx1:" + base64 of nonce
// and box). Windows: DPAPI for the current user ("dp1:" + base64 of the blob).
class TokenProtector {
public:
    // Throws StoreException when the text cannot be protected (no key).
    static QCoro::Task<QString> protect(QByteArray plain);

    // The protected text's content, or nothing when it cannot be unprotected
    // (other key, damaged text, a value stored in clear by an older program).
    static QCoro::Task<std::optional<QByteArray>> unprotect(QString stored);
};
