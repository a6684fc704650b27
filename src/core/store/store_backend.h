#pragma once

#include "core/store/store_wait_list.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// The one store of the process behind every LocalStorageCore. It keeps the
// entries (key -> stored text) in memory, so a change is visible to the next
// read at once, and writes the whole store to one per-user file in the
// background: one writer thread, snapshots written in the order they were
// taken (a newer snapshot supersedes an older one still waiting), every
// write atomic. Only the view thread calls the public functions.
class StoreBackend : public QObject {
    Q_OBJECT
public:
    static StoreBackend &instance();
    ~StoreBackend() override;

    // The stored text under `key`, or nothing when the key is absent.
    std::optional<std::string> text(const QString &key);
    bool contains(const QString &key);

    // Every change takes a ticket first. A change that had to wait between
    // taking its ticket and committing (a token waiting for its protection key)
    // is dropped when a later change of the same key, or a clear, came first,
    // so the order in which changes were asked for is the order that holds.
    quint64 ticket(const QString &key);
    void commitValue(const QString &key, std::string text, quint64 ticket);
    void commitRemove(const QString &key, quint64 ticket);
    // Removes every key; returns the write generation that carries the change.
    quint64 removeAll();

    // Waits, without blocking the view thread, until the write of `generation`
    // (or a later one) has finished; true when the file now holds that state.
    QCoro::Task<bool> settled(quint64 generation);

    // Blocks until every scheduled write has finished; true when the file
    // holds the current state. For process exit and tests.
    bool flush();

    // Path of the store file (the per-user configuration folder + "store.json").
    QString filePath();

    // The entries of a store file's bytes, or none with a short reason that
    // never quotes the content (it may hold a token).
    static std::optional<std::map<QString, std::string>> parseFile(const QByteArray &bytes, QString *problem);

    // Test hooks: reload from the (possibly changed) standard folders as a new
    // process would, and hold the writer so a test can see the state before
    // the disk write.
    void reopenFromDisk();
    void holdWritesForTests(bool hold);

private:
    StoreBackend();
    void ensureLoaded();
    void load();
    void scheduleWrite();
    void writerLoop();

    // View-thread state.
    bool m_loaded = false;
    QString m_path;
    std::map<QString, std::string> m_values;
    std::map<QString, quint64> m_lastTicket;
    quint64 m_ticketCounter = 0;
    quint64 m_clearTicket = 0;
    quint64 m_scheduledGeneration = 0;
    StoreWaitList m_settledWaiters;

    // Shared with the writer thread, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_persistent = true;
    bool m_stopping = false;
    bool m_hold = false;
    std::optional<std::pair<QString, QByteArray>> m_pending; // path, bytes
    quint64 m_pendingGeneration = 0;
    quint64 m_doneGeneration = 0;
    quint64 m_savedGeneration = 0;
    std::thread m_writer;
};
