/*
 * Carries one download from request to finished file, resuming from whatever is already on disk.
 * startDownload() runs _transfer(), which opens an answer through _openDownloadResponse(), lets
 * _planFor() decide what the answer is good for, and feeds the body to _storeChunk(). The
 * validators in `side` tie the stored part to the server's file across runs. pause() and cancel()
 * set a flag and abort the exchange; the waiting coroutine then sees the flag and returns false
 * without reporting a failure, so the flag has to be set before the abort.
 */
#include "core/downloads/download_task.h"

#include "core/downloads/download_cookie_jar.h"
#include "core/downloads/download_exchange.h"
#include "core/downloads/download_network.h"
#include "core/downloads/download_url_resolver.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cmath>

namespace {

// Counts all requests of one chain: the first, the redirects and the cookie retries.
constexpr int kMaxRequests = 25;
// Counts retries of the same address in a row; a redirect elsewhere sets the count back to 0. The
// seventh in a row fails.
constexpr int kMaxChallenges = 6;

// A failure raised inside the chain; startDownload reports it.
struct TransferError {
    DownloadFailure failure;
};

TransferError serverError(QString detail) { return {{DownloadFailure::Kind::Server, std::move(detail)}}; }

// The same resource asked again: a gateway's "take this cookie and retry".
bool sameResource(const QUrl &a, const QUrl &b) {
    // The fragment is left out, as it is not sent to the server. A port written out differs from
    // one left out, even when it is the scheme's default.
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port() && a.path() == b.path() &&
           a.query() == b.query();
}

QCoro::Task<void> untilHeaders(DownloadExchange *exchange) {
    // The state is checked before waiting: a signal that has already fired would not wake an await
    // begun after it. untilEnded() does the same.
    if (!exchange->headersKnown() && !exchange->isEnded())
        co_await qCoro(exchange, &DownloadExchange::headersArrived);
}

QCoro::Task<void> untilEnded(DownloadExchange *exchange) {
    if (!exchange->isEnded())
        co_await qCoro(exchange, &DownloadExchange::ended);
}

DownloadFailure::Kind statusKind(int status) {
    // These four mean the address no longer gives the file, so a new link may help; others, such
    // as 500 or 503, are put down to the server.
    return status == 401 || status == 403 || status == 404 || status == 410 ? DownloadFailure::Kind::LinkExpired
                                                                            : DownloadFailure::Kind::Server;
}

// A strong ETag; a weak one ("W/…") cannot tell that a part belongs to a file.
QByteArray strongEtag(const QByteArray &value) {
    const QByteArray etag = value.trimmed();
    // A weak tag comes out empty, which the callers treat as no tag at all.
    return etag.startsWith("W/") ? QByteArray() : etag;
}

// Types in which servers send error messages with status 200.
bool isMessageType(const QByteArray &type) {
    // Parameters are cut off first: "application/json; charset=utf-8" is compared as
    // "application/json". The caller passes the type in lower case.
    const QByteArray base = type.split(';').constFirst().trimmed();
    return base == "text/plain" || base == "application/json" || base.endsWith("+json") ||
           base == "text/xml" || base == "application/xml" || base == "application/problem+xml";
}

// A download that is itself a text file may well come as text.
bool isTextFileName(const QString &name) {
    static const QStringList extensions = {
        QStringLiteral("txt"), QStringLiteral("json"), QStringLiteral("srt"), QStringLiteral("vtt"),
        QStringLiteral("ass"), QStringLiteral("ssa"),  QStringLiteral("nfo"), QStringLiteral("xml")};
    // Only the last suffix counts, so "film.en.srt" is a text file.
    return extensions.contains(QFileInfo(name).suffix().toLower());
}

// Turns the errno of a failed open or write into a kind of failure. An error not listed, including
// 0, ends as FolderUnwritable, so a caller that knows better must replace a 0 before the call.
DownloadFailure fileFailure(int error, const QString &text) {
    using Kind = DownloadFailure::Kind;
    switch (error) {
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return {Kind::DiskFull, text};
    case ENOENT:
    case ENOTDIR:
        return {Kind::FolderMissing, text};
    default:
        return {Kind::FolderUnwritable, text};
    }
}

} // namespace

DownloadTask::DownloadTask(QString url_, QString fileName_, QString filePath_, DownloadHeaders headers_,
                           bool isMovie_, QString posterURL_, ProgressCallback onProgress_,
                           CompleteCallback onComplete_, ErrorCallback onError_, QObject *parent)
    : QObject(parent), url(std::move(url_)), filePath(std::move(filePath_)), fileName(std::move(fileName_)),
      isMovie(isMovie_), posterURL(std::move(posterURL_)), headers(std::move(headers_)),
      onProgress(std::move(onProgress_)), onComplete(std::move(onComplete_)), onError(std::move(onError_)) {}

DownloadTask::~DownloadTask() {
    _closeClient();
    if (_file.isOpen())
        _file.close();
}

// Hours appear only when there are some: 65 gives "01:05" and 3725 gives "1:02:05". Negative input
// counts as 0, which covers a file that ran past its expected total.
QString DownloadTask::_formatTime(qint64 seconds) {
    seconds = std::max<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 secs = seconds % 60;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (hours == 0)
        return two(minutes) + QLatin1Char(':') + two(secs);
    return QString::number(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(secs);
}

// 0 when the total is unknown. The result is not clamped and may pass 1.0 when more is stored than
// the total says.
double DownloadTask::storedFraction() const {
    if (!totalBytes || *totalBytes <= 0)
        return 0.0;
    return double(bytesDownloaded) / double(*totalBytes);
}

bool DownloadTask::isComplete() const {
    const double fraction = storedFraction();
    return std::isfinite(fraction) && fraction >= 1.0;
}

qint64 DownloadTask::_activeMilliseconds() const {
    // Time spent moving: the spans closed by pause() plus the one still running. Paused time stays
    // out, or the average speed would sink during a pause.
    return _activeMs + (_stopwatch.isValid() ? _stopwatch.elapsed() : 0);
}

void DownloadTask::pause() {
    // Must come before _closeClient(): the abort can wake _transfer(), which would take the broken
    // exchange for a network failure if the flag were not yet set.
    isPaused = true;
    if (_stopwatch.isValid()) {
        _activeMs += _stopwatch.elapsed();
        _stopwatch.invalidate();
    }
    _closeClient();
    _clearRates();
    emit stateChanged();
}

// Clears the pause and any old failure and restarts the clock, but sends no request; the transfer
// itself begins with startDownload().
void DownloadTask::resume() {
    isPaused = false;
    if (!_stopwatch.isValid())
        _stopwatch.start();
    if (_failure) {
        _failure.reset();
        emit failureChanged();
    }
    emit stateChanged();
}

// Final for this object, since startDownload() refuses a cancelled task. The partial file goes
// too, and a failed deletion is reported through onError.
void DownloadTask::cancel() {
    isCancelled = true;
    _closeClient();
    // An open file cannot be deleted on Windows: close it first.
    if (_file.isOpen())
        _file.close();
    QFile target(filePath);
    if (target.exists() && !target.remove() && onError)
        onError(QStringLiteral("Error deleting file: ") + target.errorString());
    emit stateChanged();
}

// Changes the path only; a file already stored at the old place is not moved. One trailing slash
// is dropped, so "D:/films" and "D:/films/" give the same result.
void DownloadTask::updateFilePath(const QString &folder) {
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
    filePath = base + QLatin1Char('/') + fileName;
}

void DownloadTask::_closeClient() {
    if (httpClient)
        httpClient->abort();
}

DownloadTaskModel DownloadTask::toModel() const {
    DownloadTaskModel model;
    model.url = url;
    model.filePath = filePath;
    model.fileName = fileName;
    model.isMovie = isMovie;
    model.posterURL = posterURL;
    model.bytesDownloaded = bytesDownloaded;
    // An unknown total is stored as 0, and fromModelWithCallbacks() reads 0 back as unknown.
    model.totalBytes = totalBytes.value_or(0);
    model.isPaused = isPaused;
    model.side = side;
    return model;
}

DownloadTask *DownloadTask::fromModelWithCallbacks(const DownloadTaskModel &record, DownloadHeaders headers,
                                                   CompleteCallback onComplete, ErrorCallback onError,
                                                   ProgressCallback onProgress, QObject *parent) {
    auto *task = new DownloadTask(record.url, record.fileName, record.filePath, std::move(headers), record.isMovie,
                                  record.posterURL, std::move(onProgress), std::move(onComplete), std::move(onError),
                                  parent);
    task->bytesDownloaded = record.bytesDownloaded;
    if (record.totalBytes > 0)
        task->totalBytes = record.totalBytes;
    task->isPaused = loadsAsPaused(record);
    task->side = record.side;
    const double fraction = task->storedFraction();
    // Set directly, without _setProgress(): nothing can be connected to a task that has not been
    // returned yet.
    task->_progress = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    return task;
}

void DownloadTask::_setProgress(double value) {
    if (value == _progress)
        return;
    _progress = value;
    emit progressChanged(value);
}

void DownloadTask::_setSpeedText(const QString &text) {
    if (text == _speedText)
        return;
    _speedText = text;
    emit speedTextChanged(text);
}

void DownloadTask::_setTimeLeftText(const QString &text) {
    if (text == _timeLeftText)
        return;
    _timeLeftText = text;
    emit timeLeftTextChanged(text);
}

// A download that is not moving has no speed and no time left; the last
// measured ones would read as if it were still running.
void DownloadTask::_clearRates() {
    _setSpeedText(QStringLiteral("0 MB/s"));
    _setTimeLeftText(QStringLiteral("--:--"));
}

void DownloadTask::_fail(const DownloadFailure &failure) {
    qDebug().noquote() << "DownloadTask failed:" << url << failure.detail;
    _clearRates();
    // Stored before the signal and the callback, so that both find the task already in its failed
    // state.
    _failure = failure;
    emit failureChanged();
    if (onError)
        onError(failure.detail);
}

QCoro::Task<bool> DownloadTask::startDownload() {
    // One transfer at a time: a second call while one runs returns false at once and leaves the
    // running one alone.
    if (_running || isCancelled)
        co_return false;
    _running = true;
    if (_failure) {
        _failure.reset();
        emit failureChanged();
    }
    emit stateChanged();
    // False covers pause, cancel and failure alike; only a failure also leaves _failure set. The
    // cleanup below runs for all of them.
    const bool done = co_await _transfer();
    if (_file.isOpen())
        _file.close();
    httpClient = nullptr;
    _running = false;
    emit stateChanged();
    co_return done;
}

// Follows the chain by hand until an answer with status 200, 206 or 416 arrives, and returns it
// with the body still to be read. It also returns when the task is paused or cancelled, so the
// caller must test those flags before using the answer. Other ends are thrown as TransferError.
QCoro::Task<std::unique_ptr<DownloadExchange>> DownloadTask::_openDownloadResponse() {
    const QUrl start(url);
    // Fixed for the whole chain: each hop gets the referer given in the headers or the one derived
    // from the first address, not the address of the previous hop.
    const QString chainReferer = [&] {
        const QString given = headerValue(headers, QStringLiteral("referer"));
        return given.isEmpty() ? DownloadUrlResolver::siteRoot(start) : given;
    }();
    const QString apiHost = co_await DownloadUrlResolver::apiHost();
    DownloadCookieJar jar;
    int requests = 0;
    int challenges = 0;
    QUrl current = start;
    while (true) {
        if (requests >= kMaxRequests)
            throw serverError(QStringLiteral("Too many redirects"));
        ++requests;
        QNetworkRequest request = DownloadNetwork::plainRequest(current);
        const QByteArray cookies = jar.headerFor(current);
        if (!cookies.isEmpty())
            request.setRawHeader("Cookie", cookies);
        if (_rangeStart > 0) {
            // With 1000 bytes stored, offsets 0 to 999 are on disk and "bytes=1000-" asks for the
            // rest.
            request.setRawHeader("Range", "bytes=" + QByteArray::number(_rangeStart) + '-');
            // A file that changed since the first part was stored comes back
            // whole; servers that ignore this are caught by _sameFile.
            const QString validator = !side.etag.isEmpty() ? side.etag : side.lastModified;
            if (!validator.isEmpty())
                request.setRawHeader("If-Range", validator.toLatin1());
        }
        // Decided anew for each hop, so a redirect to a host that may not have the token loses the
        // authorization header while the other headers still go along.
        const bool tokenAllowed = DownloadUrlResolver::mayCarryToken(current, apiHost);
        for (const auto &[name, value] : headers) {
            if (name.compare(QLatin1String("authorization"), Qt::CaseInsensitive) == 0 && !tokenAllowed)
                continue;
            request.setRawHeader(name.toLatin1(), value.toUtf8());
        }
        request.setRawHeader("referer", chainReferer.toUtf8());

        auto exchange = std::make_unique<DownloadExchange>(request);
        // Lets pause() and cancel() abort the request while this coroutine waits for its headers.
        httpClient = exchange.get();
        co_await untilHeaders(exchange.get());
        // Tested before the status, since an aborted exchange looks just like a server that gave
        // no answer.
        if (isPaused || isCancelled)
            co_return exchange;
        const int status = exchange->status();
        if (!exchange->headersKnown() || status == 0) {
            const QString text = exchange->errorText().isEmpty() ? QStringLiteral("no answer") : exchange->errorText();
            throw TransferError{{DownloadFailure::Kind::Network, text}};
        }
        // Taken before the redirect is handled: a gateway may set its cookie on the very answer
        // that sends us back to the same address, and the retry must carry it.
        jar.takeFrom(exchange->header("Set-Cookie"), current);
        qDebug().noquote() << QStringLiteral("DownloadTask: %1 %2%3").arg(status).arg(current.host(), current.path());
        if (status >= 300 && status <= 399) {
            const QByteArray location = exchange->header("Location").trimmed();
            exchange->abort(); // the body of a redirect is not wanted
            if (location.isEmpty())
                throw serverError(QStringLiteral("Redirect %1 without Location").arg(status));
            const std::optional<QUrl> target = redirectTarget(current, location);
            if (!target)
                throw serverError(QStringLiteral("Redirect %1 to an unusable address").arg(status));
            const QUrl next = *target;
            if (sameResource(next, current)) {
                if (++challenges > kMaxChallenges)
                    throw serverError(QStringLiteral("Cookie challenge failed"));
                qDebug().noquote() << QStringLiteral("DownloadTask: cookie challenge, retry (%1)").arg(challenges);
            } else {
                challenges = 0;
                current = next;
                qDebug().noquote() << QStringLiteral("DownloadTask: redirect -> %1%2").arg(current.host(), current.path());
            }
            continue;
        }
        // 416 is let through because it can mean that the stored file is already whole; _planFor()
        // decides.
        if (status == 200 || status == 206 || status == 416)
            co_return exchange;
        exchange->abort();
        throw TransferError{{statusKind(status), QStringLiteral("HTTP %1").arg(status)}};
    }
}

// Makes at most two attempts. The first continues after the bytes on disk; if the answer shows
// that they belong to another file, the second asks for everything. Until a usable answer for the
// whole file is there, the old part stays untouched, so a failed second attempt costs nothing.
QCoro::Task<bool> DownloadTask::_transfer() {
    const QFileInfo target(filePath);
    if (!QFileInfo(target.absolutePath()).isDir()) {
        _fail({DownloadFailure::Kind::FolderMissing, QStringLiteral("folder %1 does not exist").arg(target.absolutePath())});
        co_return false;
    }
    if (!_stopwatch.isValid())
        _stopwatch.start();
    // Set once the stored part turned out not to belong to the file the
    // server has now: the whole file is asked for, and the part is replaced
    // only when a good answer for the whole file has arrived.
    bool askWhole = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        _writeFailure.reset();
        _bodyBytes = 0;
        const QFileInfo onDisk(filePath);
        // The size on disk wins over the recorded count, which may be out of step after a crash or
        // a change to the file.
        bytesDownloaded = onDisk.exists() ? onDisk.size() : 0;
        const qint64 stored = bytesDownloaded;
        _rangeStart = askWhole ? 0 : stored;
        std::unique_ptr<DownloadExchange> exchange;
        try {
            exchange = co_await _openDownloadResponse();
        } catch (const TransferError &error) {
            httpClient = nullptr;
            if (isPaused || isCancelled)
                co_return false;
            _fail(error.failure);
            co_return false;
        }
        if (isPaused || isCancelled)
            co_return false;

        const AnswerPlan plan = _planFor(*exchange, stored);
        if (plan.action != AnswerPlan::Action::Store)
            exchange->abort();
        if (plan.action == AnswerPlan::Action::Complete) {
            // The server has confirmed that its file is exactly as long as ours, so the stored
            // size becomes the total without a byte being written.
            totalBytes = stored;
            _finishComplete();
            co_return true;
        }
        if (plan.action == AnswerPlan::Action::AskWhole) {
            if (askWhole) {
                _fail(serverError(QStringLiteral("the server refuses the stored part")).failure);
                co_return false;
            }
            askWhole = true;
            continue;
        }
        if (plan.action == AnswerPlan::Action::Fail) {
            _fail(plan.failure);
            co_return false;
        }

        // A good answer: only now may it replace what is stored.
        const bool append = plan.append;
        if (!append) {
            bytesDownloaded = 0;
            // The validators of the old content must go before _adoptValidators() runs, as it
            // keeps what the new answer does not mention; an old ETag would then vouch for new
            // bytes. fileKey is carried over.
            side = DownloadSideData{{}, {}, 0, side.fileKey};
        }
        totalBytes = plan.total;
        _adoptValidators(*exchange, plan.total);
        _storeEnd = plan.storeEnd;

        _file.setFileName(filePath);
        const QIODevice::OpenMode mode =
            QIODevice::WriteOnly | QIODevice::Unbuffered | (append ? QIODevice::Append : QIODevice::Truncate);
        // Cleared so that a value left by some earlier call is not read as the reason for this
        // failure.
        errno = 0;
        if (!_file.open(mode)) {
            const int error = errno;
            exchange->abort();
            _fail(fileFailure(error, _file.errorString()));
            co_return false;
        }
        if (totalBytes && *totalBytes > 0)
            _setProgress(std::clamp(storedFraction(), 0.0, 1.0));
        httpClient = exchange.get();
        exchange->setSink([this](QByteArrayView chunk) { return _storeChunk(chunk); });
        co_await untilEnded(exchange.get());
        httpClient = nullptr;
        if (_file.isOpen())
            _file.close();

        // Looked at first: a refused chunk may also end the exchange with an error, and the disk's
        // reason says more than a broken connection.
        if (_writeFailure) {
            _fail(*_writeFailure);
            co_return false;
        }
        if (isPaused || isCancelled)
            co_return false;
        if (exchange->error() != QNetworkReply::NoError) {
            _fail({DownloadFailure::Kind::Network, exchange->errorText()});
            co_return false;
        }
        // Count the body ourselves: a connection cut early is not always
        // reported as an error.
        const qint64 length = exchange->contentLength();
        // With a Content-Length of 1000 and 800 bytes received the body is short, even if no error
        // was reported. A negative length means that none was given. Without a total there is
        // nothing to compare with, so at least one byte must have come.
        const bool bodyWhole = length < 0 || _bodyBytes >= length;
        const bool complete = bodyWhole && (totalBytes ? bytesDownloaded >= *totalBytes : _bodyBytes > 0);
        if (!complete) {
            _fail({DownloadFailure::Kind::Incomplete,
                   QStringLiteral("دانلود کامل نشد (وضعیت HTTP نامعتبر یا فایل خالی)")});
            co_return false;
        }
        // The counts only say what was written. On some systems an open file can be deleted or
        // replaced meanwhile, so the path is checked again before success is announced.
        if (const std::optional<DownloadFailure> gone = _missingFile()) {
            _fail(*gone);
            co_return false;
        }
        if (!totalBytes)
            totalBytes = bytesDownloaded; // an unsized file that finished reloads as finished
        _finishComplete();
        co_return true;
    }
    co_return false;
}

// Judges an answer from its headers and changes nothing in the task. The checks that apply to both
// 200 and 206 come before the two are told apart. AskWhole is given only when a range was asked
// for, so the second attempt, which starts at 0, cannot ask for another.
DownloadTask::AnswerPlan DownloadTask::_planFor(const DownloadExchange &answer, qint64 stored) const {
    using Action = AnswerPlan::Action;
    const auto fail = [](DownloadFailure::Kind kind, QString detail) {
        AnswerPlan plan;
        plan.action = Action::Fail;
        plan.failure = {kind, std::move(detail)};
        return plan;
    };
    const auto askWhole = [] {
        AnswerPlan plan;
        plan.action = Action::AskWhole;
        return plan;
    };
    const int status = answer.status();
    const bool resuming = _rangeStart > 0;
    if (status == 416) {
        // "Nothing after your bytes": done only when the file is exactly
        // as long as ours. Any other total says the part is not of this
        // file, but nothing is cut before the whole file has come.
        const ContentRange range = parseContentRange(answer.header("Content-Range"));
        if (resuming && range.total == stored && _sameFile(answer)) {
            AnswerPlan plan;
            plan.action = Action::Complete;
            return plan;
        }
        return resuming ? askWhole() : fail(DownloadFailure::Kind::Server, QStringLiteral("HTTP 416"));
    }
    const QByteArray encoding = answer.header("Content-Encoding").trimmed().toLower();
    // Offsets in an encoded body are not offsets in the file, so such bytes could not be joined to
    // a stored part or resumed later.
    if (!encoding.isEmpty() && encoding != "identity")
        return fail(DownloadFailure::Kind::Server,
                    QStringLiteral("answer encoded as %1").arg(QString::fromLatin1(encoding)));
    const QByteArray type = answer.header("Content-Type").trimmed().toLower();
    if (type.startsWith("text/html") || type.startsWith("application/xhtml"))
        return fail(DownloadFailure::Kind::LinkExpired,
                    QStringLiteral("a web page came instead of the file"));

    const qint64 length = answer.contentLength();
    AnswerPlan plan;
    plan.action = Action::Store;
    if (status == 200) {
        // The whole file, even if a range was asked. A short message in
        // its place (an error in plain text or JSON) is no film.
        if (isMessageType(type) && !isTextFileName(fileName))
            return fail(
                DownloadFailure::Kind::Server,
                QStringLiteral("a %1 message came instead of the file").arg(QString::fromLatin1(type)));
        plan.append = false;
        // A length of 0 or none leaves the total unknown; _transfer() then requires at least one
        // byte.
        plan.total = length > 0 ? std::optional<qint64>(length) : std::nullopt;
        return plan;
    }
    // 206: a part, which must be the part asked for and fit its file.
    const ContentRange range = parseContentRange(answer.header("Content-Range"));
    // A part that starts elsewhere would leave a gap or repeat bytes when appended.
    if (range.first != _rangeStart)
        return fail(
            DownloadFailure::Kind::Server,
            QStringLiteral("range starts at %1, %2 bytes are stored").arg(range.first).arg(_rangeStart));
    // The last offset is inclusive: "bytes 1000-4999/5000" declares 4000 bytes, and a
    // Content-Length must agree.
    const qint64 declared = range.last - range.first + 1;
    if (length >= 0 && length != declared)
        return fail(DownloadFailure::Kind::Server,
                    QStringLiteral("a part of %1 bytes carries %2 bytes for %3")
                        .arg(declared)
                        .arg(length)
                        .arg(QString::fromLatin1(answer.header("Content-Range"))));
    if (resuming) {
        // The total the server gave earlier is preferred; the task's own total stands in when none
        // was recorded.
        const qint64 knownTotal = side.serverTotal > 0 ? side.serverTotal : totalBytes.value_or(0);
        const bool totalChanged = range.total >= 0 && knownTotal > 0 && range.total != knownTotal;
        // A server that ignores If-Range sends a part of whatever it has now.
        if (totalChanged || !_sameFile(answer))
            return askWhole();
    }
    plan.append = resuming;
    // One past the last offset, 5000 in the example above; _storeChunk() refuses to write beyond
    // it.
    plan.storeEnd = range.last + 1;
    if (range.total >= 0)
        plan.total = range.total;
    else if (length > 0)
        plan.total = range.first + length;
    return plan;
}

// Looks for a contradiction, not for proof: a validator missing on either side counts as
// agreement. The date is compared even when the ETags match.
bool DownloadTask::_sameFile(const DownloadExchange &answer) const {
    const QString etag = QString::fromLatin1(strongEtag(answer.header("ETag")));
    if (!etag.isEmpty() && !side.etag.isEmpty() && etag != side.etag)
        return false;
    const QString modified = QString::fromLatin1(answer.header("Last-Modified").trimmed());
    return modified.isEmpty() || side.lastModified.isEmpty() || modified == side.lastModified;
}

void DownloadTask::_adoptValidators(const DownloadExchange &answer, std::optional<qint64> total) {
    // What the answer does not say, an earlier answer for the same file may have.
    const QString etag = QString::fromLatin1(strongEtag(answer.header("ETag")));
    const QString modified = QString::fromLatin1(answer.header("Last-Modified").trimmed());
    if (!etag.isEmpty())
        side.etag = etag;
    if (!modified.isEmpty())
        side.lastModified = modified;
    if (total && *total > 0)
        side.serverTotal = *total;
}

std::optional<DownloadFailure> DownloadTask::_missingFile() const {
    const QFileInfo now(filePath);
    // The size must equal the count exactly, so a file that was cut or grew in the meantime is
    // caught as well as a missing one.
    if (now.exists() && now.size() == bytesDownloaded)
        return std::nullopt;
    if (!QFileInfo(now.absolutePath()).isDir())
        return DownloadFailure{
            DownloadFailure::Kind::FolderMissing,
            QStringLiteral("folder %1 was removed during the transfer").arg(now.absolutePath())};
    return DownloadFailure{DownloadFailure::Kind::Incomplete,
                           QStringLiteral("the file was removed or changed during the transfer")};
}

// The queue records the final counts when the transfer returns true.
void DownloadTask::_finishComplete() {
    // Set outright, because a file of unknown size has reported no progress along the way.
    _setProgress(1.0);
    _setTimeLeftText(_formatTime(0));
    if (onComplete)
        onComplete();
}

// Takes the body piece by piece as the exchange's sink. False refuses the chunk; _writeFailure is
// set when the reason is a bad write or too much data, and left empty for a pause, a cancel or a
// closed file.
bool DownloadTask::_storeChunk(QByteArrayView chunk) {
    if (isPaused || isCancelled || !_file.isOpen())
        return false;
    if (_storeEnd >= 0 && bytesDownloaded + chunk.size() > _storeEnd) {
        // More than the part declared: none of it is trusted.
        const qint64 before = bytesDownloaded - _bodyBytes;
        _file.close();
        QFile::resize(filePath, before);
        bytesDownloaded = before;
        _bodyBytes = 0;
        _writeFailure =
            serverError(QStringLiteral("the part runs past its declared end %1").arg(_storeEnd)).failure;
        return false;
    }
    errno = 0;
    const qint64 written = _file.write(chunk.data(), chunk.size());
    if (written != chunk.size()) {
        const int error = errno;
        // Part of the chunk may have reached the disk; counting it keeps bytesDownloaded equal to
        // the file's size.
        if (written > 0) {
            bytesDownloaded += written;
            _bodyBytes += written;
        }
        // A short write that leaves no errno is taken for a full disk.
        _writeFailure = fileFailure(error == 0 ? ENOSPC : error, _file.errorString() + QStringLiteral(" (errno %1)").arg(error));
        return false;
    }
    bytesDownloaded += written;
    // Leaves out the part stored by earlier runs, which would otherwise inflate the speed.
    receivedBytes += written;
    _bodyBytes += written;
    if (totalBytes && *totalBytes > 0) {
        const double fraction = double(bytesDownloaded) / double(*totalBytes);
        _setProgress(std::clamp(fraction, 0.0, 1.0));
        if (onProgress)
            onProgress(fraction);
    }
    // An average over all active time, with at least 1 ms so that the division holds. 20971520
    // bytes in 4 s show as "5.00 MB/s", and with 52428800 bytes to go the time left is "00:10".
    const double seconds = double(std::max<qint64>(1, _activeMilliseconds())) / 1000.0;
    const double speed = double(receivedBytes) / seconds;
    _setSpeedText(QString::number(speed / 1048576.0, 'f', 2) + QStringLiteral(" MB/s"));
    if (totalBytes && speed > 0)
        _setTimeLeftText(_formatTime(std::llround(double(*totalBytes - bytesDownloaded) / speed)));
    return true;
}

#include "moc_download_task.cpp"
