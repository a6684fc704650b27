/*
 * Sends the application's HTTP requests and turns each result into JSON, null or an exception.
 * create loads the base address from the store into options shared by the process; postHTTP and
 * getHTTP then run send, which adds the session's token and user id, waits under a watchdog and
 * passes failures to handleError. There a failure becomes an exception, a null value or a forced
 * logout. Callers must therefore be ready for both a throw and an answer that is no object.
 */
#include "core/api/api_base_core.h"

#include "core/api/api_exceptions.h"
#include "core/state/app_restart.h"
#include "core/state/busy_indicator.h"
#include "core/state/clear_everything.h"
#include "core/state/state_container.h"
#include "core/state/root_message_registry.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QDateTime>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

// A function-local static gives one set of options for the process, created on first use.
ApiOptions &sharedOptions() {
    static ApiOptions options;
    return options;
}

// Enforces the connect and receive time-outs of one reply: the connect phase
// lasts until the request is on the wire, then every sign of life of the
// server restarts the receive clock. On expiry the reply is aborted and the
// watchdog remembers why.
class ReplyWatchdog : public QObject {
public:
    // The reply is the parent, so the watchdog is destroyed together with it and needs no deletion
    // of its own.
    ReplyWatchdog(QNetworkReply *reply, std::chrono::milliseconds connectTimeout,
                  std::chrono::milliseconds receive)
        : QObject(reply), _receive(receive) {
        _timer.setSingleShot(true);
        watch(reply);
        _timer.start(connectTimeout);
        connect(&_timer, &QTimer::timeout, this, [this, reply]() {
            // Recorded before abort(), which can emit finished() at once and so resume the
            // coroutine that reads expired().
            _expired = _phase;
            reply->abort();
        });
    }
    std::optional<ApiFailure::Kind> expired() const { return _expired; }

private:
    void watch(QNetworkReply *reply) {
        connect(reply, &QNetworkReply::requestSent, this, [this]() { enterReceive(); });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this]() { enterReceive(); });
        connect(reply, &QNetworkReply::downloadProgress, this, [this]() { enterReceive(); });
        // Without this stop the timer could still fire on a finished reply and mark a completed
        // request as expired.
        connect(reply, &QNetworkReply::finished, this, [this]() { _timer.stop(); });
    }
    // Called on each sign of progress; starting a running single-shot timer begins its interval
    // again, so a long download survives as long as data keeps arriving.
    void enterReceive() {
        _phase = ApiFailure::Kind::ReceiveTimeout;
        _timer.start(_receive);
    }

    QTimer _timer;
    std::chrono::milliseconds _receive;
    ApiFailure::Kind _phase = ApiFailure::Kind::ConnectTimeout;
    // Empty as long as no time-out has struck.
    std::optional<ApiFailure::Kind> _expired;
};

// Consulted only when there is neither a time-out of the watchdog nor an HTTP status outside 200
// to 299, so the error codes Qt derives from such statuses need no cases here.
ApiFailure::Kind kindOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return ApiFailure::Kind::Cancelled;
    case QNetworkReply::TimeoutError:
        return ApiFailure::Kind::ReceiveTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return ApiFailure::Kind::BadCertificate;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownNetworkError:
        return ApiFailure::Kind::ConnectionError;
    case QNetworkReply::ProtocolFailure:
        return ApiFailure::Kind::BadResponse;
    default:
        return ApiFailure::Kind::Other;
    }
}

const char *kindName(ApiFailure::Kind kind) {
    switch (kind) {
    case ApiFailure::Kind::ConnectTimeout:
        return "connect time-out";
    case ApiFailure::Kind::SendTimeout:
        return "send time-out";
    case ApiFailure::Kind::ReceiveTimeout:
        return "receive time-out";
    case ApiFailure::Kind::BadCertificate:
        return "bad certificate";
    case ApiFailure::Kind::BadResponse:
        return "bad response";
    case ApiFailure::Kind::Cancelled:
        return "cancelled";
    case ApiFailure::Kind::ConnectionError:
        return "connection error";
    case ApiFailure::Kind::Other:
        break;
    }
    return "failure";
}

// The token goes into the query as it is when it is made of URL-safe
// characters (as server-issued tokens are); anything that would change the
// query's meaning ("&", "#", "+", "%", spaces) is percent-encoded.
QString queryValue(const QString &value) {
    // With an input of "a+b" the query carries "a%2Bb"; letters, digits, "-", ".", "_" and "~"
    // stay as they are.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Endpoint for diagnostics: never the query, which may carry the session.
QString endPointName(const QString &endPoint) {
    return endPoint.section(QLatin1Char('?'), 0, 0);
}

// The service ended the session (signed out elsewhere, expired, revoked):
// nothing of the account may stay on screen, and the user learns why they
// are signed out.
QCoro::Task<void> forcedLogout() {
    try {
        JwtTokenHelper tokens;
        co_await tokens.clearJwtTokens();
        LocalStorageCore store;
        co_await store.clear();
        // The store is emptied first, so account data read again after this finds no session.
        ClearEverything(StateContainer::instance()).invalidateAll();
        AppRestart::restart();
        // After the rebuild (it runs as the next step), on the new screens.
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            RootMessageRegistry::show(QStringLiteral("نشست شما به پایان رسیده است؛ لطفا دوباره وارد شوید"));
        });
    } catch (const std::exception &e) {
        // Logged and not passed on, so the caller in handleError still gets to throw its own
        // exception.
        qWarning().noquote() << "Error" << e.what();
    }
}

} // namespace

const ApiOptions &ApiBaseCore::opts() {
    return sharedOptions();
}

// Changes the shared options, so the values stay in force for clients created later until they are
// set again.
void ApiBaseCore::setTimeoutsForTesting(std::chrono::milliseconds connect,
                                        std::chrono::milliseconds receive) {
    sharedOptions().connectTimeout = connect;
    sharedOptions().receiveTimeout = receive;
}

QNetworkAccessManager &ApiBaseCore::network() {
    // Lives as long as the application: coroutines resume inside its replies'
    // signals, so it must never go away under them.
    static QPointer<QNetworkAccessManager> manager;
    // The QPointer turns null when the application object deletes the manager, so a later call
    // creates a new one instead of using a dangling pointer.
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QCoro::Task<ApiBaseCore> ApiBaseCore::create() {
    LocalStorageCore store;
    // Read for every new client, so a changed address takes effect with the next create(). A
    // stored value that is no string leaves the address already in use.
    const nlohmann::ordered_json url = co_await store.read(StoreKeys::appURL);
    if (url.is_string())
        sharedOptions().baseUrl = QString::fromStdString(url.get<std::string>());
    co_return ApiBaseCore(sharedOptions());
}

// Not a coroutine itself: it returns the task of send, which receives the options, endpoint and
// body by value and so owns them while it runs.
QCoro::Task<nlohmann::ordered_json> ApiBaseCore::postHTTP(QString endPoint, nlohmann::ordered_json body) {
    return send(_options, "POST", std::move(endPoint), std::move(body));
}

QCoro::Task<nlohmann::ordered_json> ApiBaseCore::getHTTP(QString endPoint) {
    return send(_options, "GET", std::move(endPoint), std::nullopt);
}

QCoro::Task<nlohmann::ordered_json> ApiBaseCore::send(ApiOptions options, QByteArray method, QString endPoint,
                                                      std::optional<nlohmann::ordered_json> body) {
    // The token is added to this copy; endPoint stays as it was passed and serves for the log
    // lines.
    QString path = endPoint;
    try {
        JwtTokenHelper tokens;
        // Without a stored token the request goes out with neither token nor user id.
        if (co_await tokens.existJwtToken()) {
            const QString token = co_await tokens.getAccessToken();
            qint64 userId = 0;
            try {
                LocalStorageCore store;
                const nlohmann::ordered_json stored = co_await store.read(StoreKeys::userID);
                if (stored.is_number_integer())
                    userId = stored.get<qint64>();
            } catch (const std::exception &) {
                userId = 0; // an unreadable id counts as none
            }
            // "terms" becomes "terms?token=abc&user_id=7", and "list?page=2" becomes
            // "list?page=2&token=abc&user_id=7".
            path += path.contains(QLatin1Char('?')) ? QStringLiteral("&token=") : QStringLiteral("?token=");
            path += queryValue(token) + QStringLiteral("&user_id=") + QString::number(userId);
            // The credentials are repeated in an object body, with the id as text; any other body
            // is sent unchanged.
            if (body && body->is_object()) {
                (*body)["token"] = token.toStdString();
                (*body)["user_id"] = std::to_string(userId);
            }
        }
    } catch (...) {
        // An exception here skips the dismissal further down, and the busy overlay would stay up.
        BusyIndicator::instance().dismiss();
        throw;
    }

    // Address and path are joined as they are, with no slash added between them.
    QNetworkRequest request(QUrl(options.baseUrl + path, QUrl::TolerantMode));
    for (const auto &header : options.headers)
        request.setRawHeader(header.first, header.second);
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch(); // "_apiStartMs"
    request.setAttribute(QNetworkRequest::User, startMs);

    QNetworkAccessManager &manager = network();
    QNetworkReply *reply =
        body ? manager.sendCustomRequest(request, method, QByteArray::fromStdString(body->dump()))
             : manager.sendCustomRequest(request, method);
    // Created before the wait begins, so the connect phase is timed from the start.
    auto *watchdog = new ReplyWatchdog(reply, options.connectTimeout, options.receiveTimeout);
    co_await reply;
    // Deletion waits for the event loop, and nothing is awaited before the last read from the
    // reply, so reply and watchdog remain valid in the lines that follow.
    reply->deleteLater();

    const std::optional<ApiFailure::Kind> expired = watchdog->expired();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP response arrived, which is different from a bad one.
    const std::optional<int> status =
        statusAttribute.isValid() ? std::optional<int>(statusAttribute.toInt()) : std::nullopt;
    const QNetworkReply::NetworkError error = reply->error();
    const QByteArray data = reply->readAll();
    const qint64 elapsed =
        QDateTime::currentMSecsSinceEpoch() - request.attribute(QNetworkRequest::User).toLongLong();
    const QString name = endPointName(endPoint);

    // Done before the result is judged, so the overlay is gone whether this ends in a value, a
    // message or an exception.
    BusyIndicator::instance().dismiss();

    // The order decides the kind. An expired watchdog also shows up as a cancelled reply, which
    // handleError would answer with null instead of the time-out message. A bad status comes
    // before the network error, because Qt reports one for it as well and the number would be
    // lost.
    std::optional<ApiFailure> failure;
    if (expired)
        failure = ApiFailure{*expired, std::nullopt};
    else if (status && (*status < 200 || *status > 299))
        failure = ApiFailure{ApiFailure::Kind::BadResponse, status};
    else if (error != QNetworkReply::NoError)
        failure = ApiFailure{kindOf(error), std::nullopt};

    if (failure) {
        qInfo().noquote() << "API" << method << name << "failed after" << elapsed
                          << "ms:" << kindName(failure->kind)
                          << (failure->status ? QString::number(*failure->status) : QString());
        co_return co_await handleError(*failure);
    }
    qInfo().noquote() << "API" << method << name << elapsed << "ms";
    // A success without content gives null JSON, which callers recognise by testing for an object.
    if (data.trimmed().isEmpty())
        co_return nlohmann::ordered_json();
    // With exceptions turned off, broken input gives a discarded value, which is tested next.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(data.begin(), data.end(), nullptr, false);
    if (parsed.is_discarded()) {
        qInfo().noquote() << "API" << method << name << "answered with a body that is not JSON";
        // The kind Other makes handleError throw BadRequestException, even though the status was a
        // success.
        co_return co_await handleError(ApiFailure{ApiFailure::Kind::Other, status});
    }
    co_return nlohmann::ordered_json(std::move(parsed));
}

// Either throws or returns null JSON, so a caller that gets a value back cannot tell an ignored
// failure from an empty answer.
QCoro::Task<nlohmann::ordered_json> ApiBaseCore::handleError(ApiFailure failure) {
    switch (failure.kind) {
    case ApiFailure::Kind::ConnectTimeout:
    case ApiFailure::Kind::SendTimeout:
    case ApiFailure::Kind::ReceiveTimeout:
        // The three time-outs share one message, shown before the throw, so callers need not
        // report them again.
        RootMessageRegistry::show(QStringLiteral("اینترنت خود را بررسی کنید"));
        throw NoInternetConnectionException();
    case ApiFailure::Kind::BadCertificate:
        throw BadRequestException();
    case ApiFailure::Kind::BadResponse:
        if (!failure.status)
            throw BadRequestException();
        // Only these statuses are singled out; they lie outside the standard HTTP range and belong
        // to the service.
        switch (*failure.status) {
        case 800:
            RootMessageRegistry::show(QStringLiteral("ابتدا به حساب کاربری خود وارید شوید"));
            throw BadRequestException();
        case 802:
            // Awaited before the throw, so the stored session is already cleared when the caller
            // sees the exception.
            co_await forcedLogout();
            throw UnauthorizedException();
        case 808:
            throw NotFoundEndPointException();
        case 1000:
            throw InternalServerErrorException();
        default:
            // Any other status, 404 or 500 for example, gives null without a message or an
            // exception.
            co_return nlohmann::ordered_json();
        }
    case ApiFailure::Kind::Cancelled:
        // A cancelled request is no error to report; aborts by the watchdog arrive as time-outs
        // instead.
        co_return nlohmann::ordered_json();
    // Both kinds end in the exception below; they differ only in the name written to the log.
    case ApiFailure::Kind::ConnectionError:
    case ApiFailure::Kind::Other:
        break;
    }
    throw BadRequestException();
}
