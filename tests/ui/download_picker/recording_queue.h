/*
 * Plays the queue a download page hands its links to. The functor from enqueuer() passes each
 * request to the coroutine run(), which logs it in calls, may park until release(), then throws or
 * returns an outcome.
 */
#pragma once

#include "ui/pages/download_picker/download_page.h"

#include <QCoro/QCoroSignal>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

// Stands in for the download manager: records every request and answers
// with the outcome set for the link, a refusal, or waits until released.
class RecordingQueue : public QObject {
    Q_OBJECT
public:
    struct Call {
        QString url, fileName;
        bool isMovie;
        QString poster;
        bool operator==(const Call &) const = default;
    };

    DownloadPage::Enqueuer enqueuer() {
        // Not a coroutine itself: run() takes its arguments by value, so a parked request does not
        // depend on this closure staying alive.
        return [this](QString url, QString fileName, bool isMovie, QString poster) {
            return run(this, std::move(url), std::move(fileName), isMovie, std::move(poster));
        };
    }

    static QCoro::Task<DownloadManager::EnqueueOutcome> run(RecordingQueue *queue, QString url,
                                                            QString fileName, bool isMovie, QString poster) {
        queue->calls.append({url, fileName, isMovie, poster});
        if (queue->hold)
            co_await qCoro(queue, &RecordingQueue::released);
        // Looked up after the wait, so a test can still set the answer while a request is held.
        if (queue->refused.contains(url))
            throw DownloadManagerException(QStringLiteral("No download path selected."));
        co_return queue->outcomes.value(url, DownloadManager::EnqueueOutcome::Queued);
    }

    void release() { emit released(); }

    QList<Call> calls;
    QSet<QString> refused;
    QMap<QString, DownloadManager::EnqueueOutcome> outcomes;
    bool hold = false;

signals:
    void released();
};
