#pragma once

#include "core/downloads/download_failure.h"
#include "core/downloads/download_headers.h"
#include "core/downloads/download_task_model.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;
class DownloadExchange;

// One download: fetches `url` with plain GET requests, following redirects
// and cookie challenges itself, resumes a partial file with a byte range and
// appends the body straight to `filePath`. The queue creates, starts, pauses,
// resumes and cancels it; the downloads screen watches its observable values
// (progress, speed, time left, failure), which signal only real changes.
class DownloadTask : public QObject {
    Q_OBJECT
public:
    using ProgressCallback = std::function<void(double fraction)>;
    using CompleteCallback = std::function<void()>;
    using ErrorCallback = std::function<void(const QString &text)>;

    DownloadTask(QString url, QString fileName, QString filePath, DownloadHeaders headers, bool isMovie,
                 QString posterURL, ProgressCallback onProgress, CompleteCallback onComplete,
                 ErrorCallback onError, QObject *parent = nullptr);
    ~DownloadTask() override;

    // Runs one transfer to its end. True only when the file was completed and
    // the task was neither paused nor cancelled meanwhile. Never throws: a
    // failure goes to onError (and failure()) and gives false.
    QCoro::Task<bool> startDownload();

    // Ends a running transfer at once; the partial file stays.
    void pause();
    // Clears the pause (and the last failure); the queue starts the transfer.
    void resume();
    // Ends a running transfer, closes the file and deletes it. Final.
    void cancel();
    // Moves the target into another folder (same file name).
    void updateFilePath(const QString &folder);

    DownloadTaskModel toModel() const;
    static DownloadTask *fromModelWithCallbacks(const DownloadTaskModel &record, DownloadHeaders headers,
                                                CompleteCallback onComplete, ErrorCallback onError,
                                                ProgressCallback onProgress, QObject *parent = nullptr);

    // "00:59", "04:09", "1:00:00".
    static QString _formatTime(qint64 seconds);

    // bytesDownloaded / totalBytes, 0 without a size; may exceed 1.
    double storedFraction() const;
    bool isComplete() const;
    bool isRunning() const { return _running; }

    // Observable values.
    double progress() const { return _progress; }
    const QString &speedText() const { return _speedText; }
    const QString &timeLeftText() const { return _timeLeftText; }
    // Why the last transfer failed; cleared by resume() and by a new start.
    const std::optional<DownloadFailure> &failure() const { return _failure; }

    // Plain fields, as the record has them.
    QString url;
    QString filePath;
    QString fileName;
    bool isMovie = false;
    QString posterURL;
    DownloadHeaders headers;
    qint64 bytesDownloaded = 0;
    std::optional<qint64> totalBytes;
    bool isPaused = false;
    bool isCancelled = false;
    qint64 receivedBytes = 0;
    // The file's validators and identity, kept with the record.
    DownloadSideData side;

    ProgressCallback onProgress;
    CompleteCallback onComplete;
    ErrorCallback onError;

signals:
    void progressChanged(double progress);
    void speedTextChanged(const QString &text);
    void timeLeftTextChanged(const QString &text);
    void failureChanged();
    // Running, paused or cancelled changed.
    void stateChanged();

private:
    QCoro::Task<std::unique_ptr<DownloadExchange>> _openDownloadResponse();
    // What to do with an answer, decided from its status and headers
    // before a byte of it touches the file.
    struct AnswerPlan {
        enum class Action { Store, Complete, AskWhole, Fail };
        Action action = Action::Fail;
        bool append = false;         // Store: after the stored part, or replacing it
        std::optional<qint64> total; // Store: the whole file's size when known
        qint64 storeEnd = -1;        // Store: the end of the declared part, -1 open
        DownloadFailure failure;     // Fail
    };

    QCoro::Task<bool> _transfer();
    AnswerPlan _planFor(const DownloadExchange &answer, qint64 stored) const;
    // False when the answer's validators say it is another file than the
    // one whose part is stored.
    bool _sameFile(const DownloadExchange &answer) const;
    void _adoptValidators(const DownloadExchange &answer, std::optional<qint64> total);
    // A failure when the finished file is not on disk as written.
    std::optional<DownloadFailure> _missingFile() const;
    bool _storeChunk(QByteArrayView chunk);
    qint64 _activeMilliseconds() const;
    void _finishComplete();
    void _fail(const DownloadFailure &failure);
    void _clearRates();
    void _setProgress(double value);
    void _setSpeedText(const QString &text);
    void _setTimeLeftText(const QString &text);
    void _closeClient();

    QPointer<DownloadExchange> httpClient;
    QFile _file;
    QElapsedTimer _stopwatch;
    qint64 _activeMs = 0; // stopwatch time of earlier runs
    bool _running = false;
    qint64 _rangeStart = 0; // first byte asked for; 0 asks for the whole file
    qint64 _storeEnd = -1;  // a part's declared end; more bytes are refused
    std::optional<DownloadFailure> _writeFailure;
    qint64 _bodyBytes = 0; // bytes of the current answer's body stored
    std::optional<DownloadFailure> _failure;
    double _progress = 0.0;
    QString _speedText = QStringLiteral("0 MB/s");
    QString _timeLeftText = QStringLiteral("--:--");
};
