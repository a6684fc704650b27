/*
 * Runs one GET and reduces the reply's many signals to two queued ones, headersArrived and then
 * ended. Signs of traffic restart an idle timer; when it fires, the reply is aborted and ends
 * through _onFinished() like any other. Body bytes wait in Qt's bounded buffer until setSink()
 * provides a receiver, so the pace of the sink limits how much is held in memory.
 */
#include "core/downloads/download_exchange.h"

#include "core/downloads/download_network.h"
#include "core/net/network_error_text.h"

#include <QNetworkAccessManager>

DownloadExchange::DownloadExchange(QNetworkRequest request, QObject *parent)
    : QObject(parent), _url(request.url()) {
    _idle.setSingleShot(true);
    _idle.setInterval(DownloadNetwork::inactivityTimeout());
    // The flag is set before the abort because abort() can run _onFinished() before it returns,
    // and that is where the flag is read.
    connect(&_idle, &QTimer::timeout, this, [this] {
        _timedOut = true;
        if (_reply)
            _reply->abort();
    });
    _reply = DownloadNetwork::manager().get(request);
    // Without a bound Qt keeps reading into memory as fast as the network
    // delivers, whatever we have written.
    _reply->setReadBufferSize(1024 * 1024);
    connect(_reply, &QNetworkReply::metaDataChanged, this, &DownloadExchange::_onMetaData);
    connect(_reply, &QNetworkReply::readyRead, this, &DownloadExchange::_drain);
    connect(_reply, &QNetworkReply::downloadProgress, this, &DownloadExchange::_touch);
    connect(_reply, &QNetworkReply::uploadProgress, this, &DownloadExchange::_touch);
    connect(_reply, &QNetworkReply::finished, this, &DownloadExchange::_onFinished);
    _idle.start();
}

DownloadExchange::~DownloadExchange() {
    if (_reply) {
        // Disconnecting comes first: the abort below emits finished, which would otherwise call
        // into an object being destroyed.
        _reply->disconnect(this);
        if (_reply->isRunning())
            _reply->abort();
        _reply->deleteLater();
    }
}

void DownloadExchange::_touch() {
    if (!_ended)
        _idle.start();
}

QByteArray DownloadExchange::header(const QByteArray &name) const {
    for (const auto &[key, value] : _headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Gives -1 when the header is missing, not a number or negative, so 0 means a body announced as
// empty.
qint64 DownloadExchange::contentLength() const {
    bool ok = false;
    const qint64 length = header("Content-Length").trimmed().toLongLong(&ok);
    return ok && length >= 0 ? length : -1;
}

void DownloadExchange::_onMetaData() {
    _touch();
    // The first answer with an HTTP status is kept and later changes are ignored. _onFinished()
    // calls this once more for a reply that ended before its headers were noted.
    if (_headersKnown || !_reply)
        return;
    const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    _status = status.toInt();
    _headers = _reply->rawHeaderPairs();
    _headersKnown = true;
    _emitLater(&DownloadExchange::headersArrived);
}

void DownloadExchange::setSink(std::function<bool(QByteArrayView)> sink) {
    _sink = std::move(sink);
    // Bytes that came earlier have already had their readyRead, so without this call they would
    // wait for the next one.
    _drain();
}

void DownloadExchange::_drain() {
    _touch();
    if (!_sink || !_reply)
        return;
    // A fresh array per read would be a large allocation (and page faults)
    // for every chunk of a multi-gigabyte file.
    if (_buffer.isEmpty())
        _buffer.resize(1024 * 1024);
    while (_reply && _reply->bytesAvailable() > 0) {
        const qint64 got = _reply->read(_buffer.data(), _buffer.size());
        if (got <= 0)
            break;
        if (!_sink(QByteArrayView(_buffer.constData(), got))) {
            // The sink is dropped before the abort, so a signal that arrives meanwhile cannot hand
            // it more bytes.
            _sink = nullptr;
            abort();
            return;
        }
    }
}

void DownloadExchange::abort() {
    if (_ended || !_reply)
        return;
    _aborted = true;
    _reply->abort();
}

void DownloadExchange::_onFinished() {
    if (_ended || !_reply)
        return;
    if (!_headersKnown)
        _onMetaData();
    // The last bytes may arrive together with the end.
    if (_sink && !_aborted)
        _drain();
    if (!_reply)
        return;
    _ended = true;
    // The last drain restarts the idle timer through _touch(), so the timer is stopped after it,
    // when _ended already prevents another start.
    _idle.stop();
    _error = _reply->error();
    // Our own time-out ends the reply by an abort, which Qt reports as a cancellation; the flag
    // tells the two apart.
    if (_timedOut) {
        _error = QNetworkReply::TimeoutError;
        _errorText = QStringLiteral("no data for %1 ms").arg(_idle.interval());
    } else if (_error != QNetworkReply::NoError) {
        _errorText = networkErrorText(_reply);
    }
    // Whoever waits for headers is woken even when none came. Queued calls keep their order, so
    // headersArrived still precedes ended.
    if (!_headersKnown)
        _emitLater(&DownloadExchange::headersArrived);
    _emitLater(&DownloadExchange::ended);
}

// The waiting coroutine resumes from the event loop, never inside the
// reply's own signal or inside a pause() or cancel() that aborted it.
void DownloadExchange::_emitLater(void (DownloadExchange::*signal)()) {
    // With this object as the context, Qt discards the queued call if the exchange is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this, signal] { emit(this->*signal)(); }, Qt::QueuedConnection);
}

#include "moc_download_exchange.cpp"
