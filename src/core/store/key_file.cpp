/*
 * Loads the store key from a file or creates that file with a fresh random key. Creation is
 * exclusive, so when two starts race, one writes its key and the other discards its own and loads
 * the winner's.
 */
#include "core/store/key_file.h"

#include "core/store/store_file.h"

#include <sodium.h>

KeyFile::Status KeyFile::load(const QString &path, QByteArray *key, QString *error) {
    StoreFile::ReadResult file = StoreFile::readAll(path);
    if (file.status == StoreFile::ReadStatus::Missing)
        return Status::Missing;
    if (file.status == StoreFile::ReadStatus::Failed) {
        *error = file.error;
        return Status::Invalid;
    }
    // Any length other than exactly 32 bytes is refused: a truncated key or one with a trailing
    // newline (33 bytes) is Invalid, not trimmed.
    if (file.bytes.size() != keySize) {
        sodium_memzero(file.bytes.data(), static_cast<size_t>(file.bytes.size()));
        *error = QStringLiteral("it holds %1 bytes instead of %2").arg(file.bytes.size()).arg(keySize);
        return Status::Invalid;
    }
    *key = file.bytes;
    // The assignment above shares one buffer; data() detaches file.bytes first, so the wipe does
    // not reach the key handed to the caller.
    sodium_memzero(file.bytes.data(), static_cast<size_t>(file.bytes.size()));
    return Status::Loaded;
}

bool KeyFile::createOrLoad(const QString &path, QByteArray *key, QString *error) {
    if (sodium_init() < 0) {
        *error = QStringLiteral("libsodium could not be initialised");
        return false;
    }
    QByteArray fresh(keySize, Qt::Uninitialized);
    randombytes_buf(fresh.data(), static_cast<size_t>(fresh.size()));
    const StoreFile::CreateStatus created = StoreFile::createExclusive(path, fresh, error);
    if (created == StoreFile::CreateStatus::Created) {
        *key = fresh;
        sodium_memzero(fresh.data(), static_cast<size_t>(fresh.size()));
        return true;
    }
    // This key did not become the file's content, so it is wiped before either remaining outcome.
    sodium_memzero(fresh.data(), static_cast<size_t>(fresh.size()));
    if (created == StoreFile::CreateStatus::Failed)
        return false;
    // The file already existed, so its key must be used: data may already be sealed with it.
    return load(path, key, error) == Status::Loaded;
}
