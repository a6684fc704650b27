#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <functional>

// One GET request of a download chain, seen as two moments: its headers
// arrive (or it fails first), then its body ends. A body that goes silent for
// the inactivity time-out is aborted and reported as timed out, so a stalled
// socket never holds the queue.
class DownloadExchange : public QObject {
    Q_OBJECT
public:
    explicit DownloadExchange(QNetworkRequest request, QObject *parent = nullptr);
    ~DownloadExchange() override;

    // Emitted once: the status line and headers are known, or the request
    // ended without them.
    bool headersKnown() const { return _headersKnown; }
    // Emitted once: the request is over (completed, failed or aborted).
    bool isEnded() const { return _ended; }

    int status() const { return _status; }
    QByteArray header(const QByteArray &name) const;
    qint64 contentLength() const;
    QUrl url() const { return _url; }

    // Body bytes go to the sink as they arrive, once set (bytes that came
    // before are handed over at once). The sink returns false to stop. The
    // view is valid only during the call.
    void setSink(std::function<bool(QByteArrayView chunk)> sink);

    // Ends the request now (the body is not read).
    void abort();

    bool timedOut() const { return _timedOut; }
    bool aborted() const { return _aborted; }
    // The transport failure, or NoError. An abort of ours reads as OperationCanceledError.
    QNetworkReply::NetworkError error() const { return _error; }
    QString errorText() const { return _errorText; }

signals:
    void headersArrived();
    void ended();

private:
    void _onMetaData();
    void _drain();
    void _onFinished();
    void _touch();
    void _emitLater(void (DownloadExchange::*signal)());

    QPointer<QNetworkReply> _reply;
    QUrl _url;
    QTimer _idle;
    std::function<bool(QByteArrayView)> _sink;
    QByteArray _buffer; // one read buffer for the whole body, never reallocated
    int _status = 0;
    bool _headersKnown = false;
    bool _ended = false;
    bool _timedOut = false;
    bool _aborted = false;
    QNetworkReply::NetworkError _error = QNetworkReply::NoError;
    QString _errorText;
    QList<QNetworkReply::RawHeaderPair> _headers;
};
