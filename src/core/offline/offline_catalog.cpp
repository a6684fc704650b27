/*
 * Keeps the list of offline downloads in memory and rewrites its JSON file after each change. An
 * announced entry waits in a separate table until the queue reports the address of its task, then
 * moves into the list. From there the queue's signals drive renaming and removal, and the list
 * holds at most one entry per address. Changes are saved before listeners are told.
 */
#include "core/offline/offline_catalog.h"

#include "core/downloads/download_manager.h"
#include "core/playback/position_outbox.h"
#include "core/store/json_file.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QStandardPaths>

OfflineCatalog *OfflineCatalog::_instance = nullptr;

namespace {
// A catalogue far larger than any real one is not read: the file is ours,
// but a damaged disk must not make the start read gigabytes.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
} // namespace

OfflineCatalog &OfflineCatalog::instance() {
    if (!_instance) {
        _instance = new OfflineCatalog(defaultPath());
        if (QCoreApplication::instance())
            _instance->setParent(QCoreApplication::instance());
        // Connected only after the pointer is set, so a call to instance() during the connecting
        // would find this object instead of building another.
        _instance->_connectQueue();
    }
    return *_instance;
}

void OfflineCatalog::resetForTesting(const QString &path) {
    // Deleting the old catalogue also drops its queue connections, so only the replacement reacts
    // to later signals.
    delete _instance;
    _instance = new OfflineCatalog(path.isEmpty() ? defaultPath() : path);
    _instance->_connectQueue();
}

QString OfflineCatalog::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("offline.json"));
}

OfflineCatalog::OfflineCatalog(QString path) : _path(std::move(path)) { _load(); }

void OfflineCatalog::_connectQueue() {
    DownloadManager &queue = DownloadManager::instance();
    connect(&queue, &DownloadManager::enqueued, this, [this](const QString &requested, const QString &taskUrl) {
        const auto it = _expected.constFind(requested);
        if (it == _expected.constEnd())
            return;
        // Copied out before the erase invalidates the iterator. The expectation is used once: a
        // second report for the same requested address finds nothing and is ignored.
        OfflineEntry entry = *it;
        _expected.erase(it);
        remember(taskUrl, std::move(entry));
    });
    connect(&queue, &DownloadManager::downloadRemoved, this,
            [this](const QString &url, const QString &filePath) { forget(url, filePath); });
    connect(&queue, &DownloadManager::downloadUrlChanged, this, &OfflineCatalog::rename);
}

void OfflineCatalog::rename(const QString &oldUrl, const QString &newUrl) {
    const int index = _indexOf(oldUrl);
    // Does nothing when the new address already has an entry, since lookup stops at the first
    // match and a second one would be out of reach.
    if (index < 0 || _indexOf(newUrl) >= 0)
        return;
    _entries[index].videoUrl = newUrl;
    _save();
    emit changed();
}

void OfflineCatalog::expect(const QString &requestedUrl, OfflineEntry entry) {
    // Held in memory only and not saved; announcing the same address again replaces the earlier
    // entry.
    _expected.insert(requestedUrl, std::move(entry));
}

int OfflineCatalog::_indexOf(const QString &taskUrl) const {
    for (int i = 0; i < _entries.size(); ++i)
        if (_entries[i].videoUrl == taskUrl)
            return i;
    return -1;
}

void OfflineCatalog::remember(const QString &taskUrl, OfflineEntry entry) {
    entry.videoUrl = taskUrl;
    if (entry.positionKnown) {
        // What the service held when the download was asked for: an offline
        // position is later sent only if nobody has moved it since.
        const QString s = entry.isSeries ? QString::number(entry.season + 1) : QString();
        // Season and episode count from zero in the entry but from one in the outbox: season 0,
        // episode 4 become "1" and "5". Anything but a series gives two empty texts.
        const QString e = entry.isSeries ? QString::number(entry.episode + 1) : QString();
        PositionOutbox::instance().observe(entry.titleId, s, e, entry.servicePosition);
    }
    const int index = _indexOf(taskUrl);
    if (index >= 0) {
        // Must run before the old entry is overwritten, as the flags are read from it. A companion
        // whose address differs keeps the flag it arrived with.
        for (Companion &c : entry.companions)
            if (const Companion *old = _entries[index].companion(c.kind); old && old->url == c.url)
                c.complete = old->complete;
        _entries[index] = std::move(entry);
    } else {
        _entries.append(std::move(entry));
    }
    _save();
    emit changed();
    // Sent last because the companion fetcher looks the entry up by this address and would find
    // nothing before it is stored.
    emit remembered(taskUrl);
}

void OfflineCatalog::forget(const QString &taskUrl, const QString &videoPath) {
    const int index = _indexOf(taskUrl);
    if (index < 0)
        return;
    const OfflineEntry entry = _entries.takeAt(index);
    // Companion file names are derived from the video's path, so without one the files stay on
    // disk and only the entry goes. Incomplete companions are removed as well.
    if (!videoPath.isEmpty())
        for (const Companion &c : entry.companions)
            QFile::remove(companionPath(videoPath, c.kind, c.url));
    _save();
    emit changed();
}

std::optional<OfflineEntry> OfflineCatalog::entry(const QString &taskUrl) const {
    const int index = _indexOf(taskUrl);
    // Gives a copy, which stays valid while later calls change the list.
    return index < 0 ? std::nullopt : std::optional<OfflineEntry>(_entries[index]);
}

void OfflineCatalog::setCompanionComplete(const QString &taskUrl, CompanionKind kind, bool complete) {
    const int index = _indexOf(taskUrl);
    if (index < 0)
        return;
    // A flag that already has the wanted value causes neither a write nor a signal.
    for (Companion &c : _entries[index].companions)
        if (c.kind == kind && c.complete != complete) {
            c.complete = complete;
            _save();
            emit changed();
        }
}

void OfflineCatalog::_load() {
    const auto json = JsonFile::read(_path, kMaxFileBytes, "offline catalogue");
    if (!json)
        return;
    if (!json->is_object() || !json->contains("entries") || !(*json)["entries"].is_array()) {
        JsonFile::moveAside(_path, "offline catalogue"); // kept for the user, never written over
        return;
    }
    for (const auto &item : (*json)["entries"]) {
        std::optional<OfflineEntry> entry = OfflineEntry::fromJson(item);
        // An unreadable item is skipped without losing the rest, and of two items with the same
        // address the first in the file is kept.
        if (entry && _indexOf(entry->videoUrl) < 0)
            _entries.append(std::move(*entry));
    }
}

void OfflineCatalog::_save() const {
    // Made an array explicitly: a default JSON value is null, so an empty catalogue would fail the
    // array check on the next load and be moved aside.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const OfflineEntry &entry : _entries)
        list.push_back(entry.toJson());
    JsonFile::write(_path, {{"version", 1}, {"entries", list}}, "offline catalogue");
}

#include "moc_offline_catalog.cpp"
