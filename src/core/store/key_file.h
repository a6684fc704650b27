#pragma once

#include <QByteArray>
#include <QString>

// The file that holds the store key when no Secret Service answers: 32 raw
// random bytes, owner-only (0600) from the moment the file exists.
class KeyFile {
public:
    static constexpr int keySize = 32;

    enum class Status { Loaded, Missing, Invalid };

    static Status load(const QString &path, QByteArray *key, QString *error);

    // Creates a key file with a new random key. When another start created
    // one first, that key is loaded instead; an existing file is never replaced.
    static bool createOrLoad(const QString &path, QByteArray *key, QString *error);
};
