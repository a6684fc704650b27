#pragma once

#include "core/offline/offline_entry.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <utility>

class DownloadTask;

// Fetches the companion files (captions, Persian audio) of the offline
// catalogue's downloads beside their videos, one file at a time, with the
// same resumable transfer as the videos. A file that fails stays incomplete
// and is tried again by the next `fetchMissing` (each start of the queue);
// the offline player simply leaves out what is not complete.
class CompanionFetcher : public QObject {
    Q_OBJECT
public:
    static CompanionFetcher &instance();
    // Tests: the next instance() starts afresh, tied to the catalogue and queue of then.
    static void resetForTesting();

    // Queues every companion of every entry that is not complete.
    void fetchMissing();
    // Queues the companions of one entry that are not complete.
    void fetch(const QString &taskUrl);

    bool idle() const { return !_running && _pending.isEmpty(); }

signals:
    // The queue of files ran empty.
    void idleNow();

private:
    CompanionFetcher();
    void _next();
    QCoro::Task<void> _fetchOne(QString taskUrl, CompanionKind kind);

    QList<std::pair<QString, CompanionKind>> _pending;
    bool _running = false;
    QPointer<DownloadTask> _current;
    QString _currentUrl;
};
