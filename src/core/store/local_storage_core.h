#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

// The program's persistent key-value store. Each value is kept as the text of
// its JSON encoding and comes back with the type it was saved with; a null
// value means the key is absent. The session tokens are protected at rest.
// Instances hold nothing: every one talks to the same process-wide store, so
// make one wherever it is needed. Failures of the store throw StoreException.
class LocalStorageCore {
public:
    // Completes as soon as later reads see the value; the disk write follows
    // in the background.
    QCoro::Task<void> save(QString key, nlohmann::ordered_json value);
    QCoro::Task<nlohmann::ordered_json> read(QString key);
    // For the token keys, true only when the stored token can be read back.
    QCoro::Task<bool> exist(QString key);
    // Like save, completes before the disk write.
    QCoro::Task<void> remove(QString key);
    // Removes every key and completes when the emptied store is on disk.
    QCoro::Task<void> clear();

    // Blocks until every pending write has reached the disk (process exit,
    // tests); false when the file does not hold the current state.
    static bool flush();
};
