/*
 * Holds the key-value store in memory and mirrors it to one JSON file. The first access loads the
 * file; each effective change builds a complete snapshot with a rising generation number, which a
 * writer thread puts on disk. settled() and flush() compare generations to learn when a change is
 * done and whether it was saved. The mutex covers only what the writer shares; the values and
 * tickets are used without it, so calls that touch them must stay on one thread.
 */
#include "core/store/store_backend.h"

#include "core/store/store_file.h"
#include "core/store/store_keys.h"

#include <QStandardPaths>
#include <QtDebug>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

const char *const kFileName = "store.json";

// Checks a store file and returns its entries, or a short English reason.
// The reason never quotes the file's content: it may hold a token.
std::optional<std::map<QString, std::string>> parseStore(const QByteArray &bytes, QString *problem) {
    nlohmann::ordered_json doc;
    try {
        // An empty file also ends in parse_error, so it counts as damaged and not as an empty
        // store.
        doc = nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::parse_error &e) {
        *problem = QStringLiteral("is not valid JSON (error at byte %1)").arg(e.byte);
        return std::nullopt;
    } catch (const nlohmann::json::exception &) {
        // A number too large for any type (out_of_range) is no parse_error,
        // and must not end the program at start either.
        *problem = QStringLiteral("is not valid JSON (a number out of range)");
        return std::nullopt;
    }
    if (!doc.is_object()) {
        *problem = QStringLiteral("does not hold a JSON object");
        return std::nullopt;
    }
    std::map<QString, std::string> values;
    for (const auto &[key, value] : doc.items()) {
        // Each value is a string that itself holds JSON: the number 5 is stored as "5", while a
        // bare 5 is rejected. One bad entry rejects the whole file.
        if (!value.is_string()) {
            *problem = QStringLiteral("has an entry that is not text");
            return std::nullopt;
        }
        const auto &text = value.get_ref<const std::string &>();
        // Protected entries are opaque here; every other entry must decode.
        if (!StoreKeys::isSecret(key) && !nlohmann::ordered_json::accept(text)) {
            *problem = QStringLiteral("has an entry that is not a JSON encoding");
            return std::nullopt;
        }
        values.emplace(QString::fromStdString(key), text);
    }
    return values;
}

} // namespace

std::optional<std::map<QString, std::string>> StoreBackend::parseFile(const QByteArray &bytes, QString *problem) {
    return parseStore(bytes, problem);
}

StoreBackend &StoreBackend::instance() {
    static StoreBackend backend;
    return backend;
}

StoreBackend::StoreBackend() = default;

// The flag is set under the mutex so that the writer cannot miss it between testing its condition
// and going to sleep.
StoreBackend::~StoreBackend() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_hold = false;
    }
    m_cond.notify_all();
    // The writer finishes the newest pending snapshot before it stops, so a
    // change made just before exit still reaches the disk.
    if (m_writer.joinable())
        m_writer.join();
}

void StoreBackend::ensureLoaded() {
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

// Fills the map from disk. A missing file is a normal first start; an unreadable or malformed one
// is moved aside, and the store starts empty either way. Only when the move fails does the run
// stay in memory.
void StoreBackend::load() {
    m_path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/') +
             QLatin1String(kFileName);
    m_values.clear();
    {
        std::lock_guard lock(m_mutex);
        m_persistent = true;
    }
    StoreFile::removeLeftoverTemps(m_path);

    const StoreFile::ReadResult file = StoreFile::readAll(m_path);
    if (file.status == StoreFile::ReadStatus::Missing)
        return;
    QString problem;
    if (file.status == StoreFile::ReadStatus::Failed) {
        problem = QStringLiteral("cannot be read (%1)").arg(file.error);
    } else if (auto values = parseStore(file.bytes, &problem)) {
        m_values = std::move(*values);
        return;
    }

    QString moveError;
    const QString aside = StoreFile::moveAside(m_path, &moveError);
    if (aside.isEmpty()) {
        // Writing now would destroy the only copy; keep this run in memory.
        std::lock_guard lock(m_mutex);
        m_persistent = false;
        qWarning().noquote() << QStringLiteral(
                                    "Local store %1 %2; starting with an empty store that is not saved "
                                    "in this run, because the file could not be moved aside (%3)")
                                    .arg(m_path, problem, moveError);
        return;
    }
    qWarning().noquote() << QStringLiteral(
                                "Local store %1 %2; starting with an empty store, the damaged file is "
                                "kept as %3")
                                .arg(m_path, problem, aside);
}

std::optional<std::string> StoreBackend::text(const QString &key) {
    ensureLoaded();
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool StoreBackend::contains(const QString &key) {
    ensureLoaded();
    return m_values.count(key) != 0;
}

// Marks the start of a change to `key`. The newest ticket of a key wins, so a change whose value
// takes time to prepare takes its ticket first and commits later.
quint64 StoreBackend::ticket(const QString &key) {
    ensureLoaded();
    const quint64 t = ++m_ticketCounter;
    m_lastTicket[key] = t;
    return t;
}

void StoreBackend::commitValue(const QString &key, std::string text, quint64 ticket) {
    ensureLoaded();
    // Example: save A takes ticket 1 and save B of the same key ticket 2. B commits; when A
    // arrives, the last ticket is 2, not 1, and A is dropped. The second test rejects tickets
    // older than the last removeAll.
    if (m_lastTicket[key] != ticket || m_clearTicket > ticket)
        return;
    auto it = m_values.find(key);
    // An unchanged value causes no disk write.
    if (it != m_values.end() && it->second == text)
        return;
    m_values[key] = std::move(text);
    scheduleWrite();
}

void StoreBackend::commitRemove(const QString &key, quint64 ticket) {
    ensureLoaded();
    if (m_lastTicket[key] != ticket || m_clearTicket > ticket)
        return;
    // Removing an absent key changes nothing, so no snapshot is written.
    if (m_values.erase(key) != 0)
        scheduleWrite();
}

quint64 StoreBackend::removeAll() {
    ensureLoaded();
    // The clear takes a number from the same counter, which makes it newer than every ticket
    // handed out so far; saves still in progress then fail the commit test.
    m_clearTicket = ++m_ticketCounter;
    m_lastTicket.clear();
    m_values.clear();
    // Scheduled even if the map was already empty, so the returned generation stands for a write
    // made after this call.
    scheduleWrite();
    return m_scheduledGeneration;
}

void StoreBackend::scheduleWrite() {
    // The whole map is serialised here on the calling thread, so the writer works on its own bytes
    // and does not touch m_values.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto &[key, value] : m_values)
        doc[key.toStdString()] = value;
    // Every stored text is valid UTF-8 (it came from a JSON encoding, a
    // parsed file or base64), so the dump cannot fail.
    QByteArray bytes = QByteArray::fromStdString(doc.dump(2));
    bytes.append('\n');
    const quint64 generation = ++m_scheduledGeneration;

    std::lock_guard lock(m_mutex);
    if (!m_persistent) {
        // Nothing is written in this run; the change counts as done, not saved.
        m_doneGeneration = std::max(m_doneGeneration, generation);
        return;
    }
    // Replaces a snapshot that is still waiting. If generations 4 and 5 arrive while 3 is being
    // written, only 5 is written next; it contains the changes of 4.
    m_pending.emplace(m_path, std::move(bytes));
    m_pendingGeneration = generation;
    // The thread starts with the first write, so a run that only reads has none.
    if (!m_writer.joinable())
        m_writer = std::thread([this] { writerLoop(); });
    m_cond.notify_all();
}

void StoreBackend::writerLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Stopping overrides a hold, and a pending snapshot is still written before the empty
        // check below ends the loop.
        m_cond.wait(lock, [this] { return m_stopping || (m_pending && !m_hold); });
        if (!m_pending) {
            if (m_stopping)
                return;
            continue;
        }
        // The snapshot is moved out and its generation copied under the lock, so a newer one can
        // be queued during the slow disk write.
        auto [path, bytes] = std::move(*m_pending);
        m_pending.reset();
        const quint64 generation = m_pendingGeneration;
        lock.unlock();

        QString error;
        const bool ok = StoreFile::writeAtomically(path, bytes, &error);
        if (!ok)
            qWarning().noquote()
                << QStringLiteral("Local store could not be written to %1: %2").arg(path, error);

        lock.lock();
        // Done advances even when the write failed, otherwise waiters would hang; saved advances
        // only on success. After a failed generation 5, done is 5 and saved stays at 4.
        m_doneGeneration = std::max(m_doneGeneration, generation);
        if (ok)
            m_savedGeneration = std::max(m_savedGeneration, generation);
        m_cond.notify_all();
        // Coroutines are resumed through the event loop of the backend's own thread, not on the
        // writer. While stopping this is skipped, because the object is about to be destroyed.
        if (!m_stopping)
            QMetaObject::invokeMethod(
                this, [this] { m_settledWaiters.wakeAll(); }, Qt::QueuedConnection);
    }
}

// Suspends until the generation, or a later one that includes it, has been handled. Each wake-up
// only repeats the test, since it may belong to an earlier write.
QCoro::Task<bool> StoreBackend::settled(quint64 generation) {
    for (;;) {
        {
            // The lock ends with this block, before the wait; keeping it across the suspension
            // would block the writer.
            std::lock_guard lock(m_mutex);
            if (m_doneGeneration >= generation)
                co_return m_savedGeneration >= generation;
        }
        co_await m_settledWaiters.wait();
    }
}

bool StoreBackend::flush() {
    std::unique_lock lock(m_mutex);
    // A hold would leave the pending snapshot unwritten and the wait below without an end.
    if (m_hold) {
        m_hold = false;
        m_cond.notify_all();
    }
    // Fixes the goal at the newest change scheduled so far. The wait blocks the calling thread and
    // needs no event loop, as the writer signals m_cond directly.
    const quint64 target = m_scheduledGeneration;
    m_cond.wait(lock, [&] { return m_doneGeneration >= target; });
    return m_savedGeneration >= target;
}

QString StoreBackend::filePath() {
    ensureLoaded();
    return m_path;
}

void StoreBackend::reopenFromDisk() {
    flush();
    {
        // A reopened store starts like a new process: nothing is pending.
        std::lock_guard lock(m_mutex);
        // Levelling the counters also drops the memory of a failed write, so it does not make the
        // next flush report false.
        m_doneGeneration = m_savedGeneration = m_scheduledGeneration;
    }
    m_values.clear();
    // Tickets still outstanding no longer match an entry, so their commits cannot reach the
    // reloaded store.
    m_lastTicket.clear();
    m_loaded = false;
}

// While held, changes still queue and replace one another, so a test can observe the state before
// the disk write; flush() ends the hold.
void StoreBackend::holdWritesForTests(bool hold) {
    std::lock_guard lock(m_mutex);
    m_hold = hold;
    m_cond.notify_all();
}

#include "moc_store_backend.cpp"
