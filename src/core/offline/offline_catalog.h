#pragma once

#include "core/offline/offline_entry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// Every download that can be watched offline, by the queue's address of its
// video, kept in a small file beside the download database so it is there
// without the network. A download queued from a title page is announced with
// `expect` before it goes to the queue; once the queue names its download the
// entry is kept and its companion files are fetched. Deleting the download
// deletes its companions and its entry.
class OfflineCatalog : public QObject {
    Q_OBJECT
public:
    static OfflineCatalog &instance();
    // Tests: the next instance() reads `path` (the default place when empty).
    static void resetForTesting(const QString &path = QString());
    static QString defaultPath();

    // The entry a download of `requestedUrl` will have (the address the title
    // page hands to the queue, before it is resolved).
    void expect(const QString &requestedUrl, OfflineEntry entry);
    // Keeps the entry under `taskUrl` (replacing an older one; companions
    // already complete at the same address stay complete).
    void remember(const QString &taskUrl, OfflineEntry entry);
    void forget(const QString &taskUrl, const QString &videoPath);
    // The download's address changed (a link signed afresh for its file).
    void rename(const QString &oldUrl, const QString &newUrl);

    std::optional<OfflineEntry> entry(const QString &taskUrl) const;
    QList<OfflineEntry> entries() const { return _entries; }

    void setCompanionComplete(const QString &taskUrl, CompanionKind kind, bool complete);

    const QString &path() const { return _path; }

signals:
    void changed();
    // A new or replaced entry whose companions may need fetching.
    void remembered(const QString &taskUrl);

private:
    explicit OfflineCatalog(QString path);
    void _load();
    void _save() const;
    int _indexOf(const QString &taskUrl) const;
    void _connectQueue();

    QString _path;
    QList<OfflineEntry> _entries;
    QHash<QString, OfflineEntry> _expected;
    static OfflineCatalog *_instance;
};
