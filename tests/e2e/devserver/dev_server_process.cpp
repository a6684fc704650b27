/*
 * Runs the development server as a child process, learns its ports and posts to its control
 * addresses. start() must succeed first: the ports in the address helpers come from the READY line
 * and are 0 until then. The scratch folder holds the server's state and CA certificate, and the
 * destructor stops the child before that folder goes away.
 */
#include "devserver/dev_server_process.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

DevServerProcess::DevServerProcess() = default;

DevServerProcess::~DevServerProcess() {
    stop();
}

bool DevServerProcess::start() {
    const QString binary = qEnvironmentVariable("TARNIX_BINARY_DIR") + "/devserver/tarnix-devserver";
    const QString source = qEnvironmentVariable("TARNIX_SOURCE_DIR");
    if (!_state.isValid()) {
        _error = "no scratch folder for the server state";
        return false;
    }
    // Port 0 lets the system pick free ports, so servers running side by side don't collide.
    QStringList args{"--api-port",  "0",
                     "--tls-port",  "0",
                     "--state-dir", _state.path() + "/state",
                     "--media-dir", _mediaDir.isEmpty() ? source + "/devserver/media" : _mediaDir,
                     "--fixtures",  source + "/devserver/fixtures"};
    args += _extraArgs;
    // Keeps stderr apart, so that log output can't mix with the READY line on stdout.
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    _process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    _process.start(binary, args);
    if (!_process.waitForStarted(10000)) {
        _error = "could not start " + binary + ": " + _process.errorString();
        return false;
    }
    // The first line on stdout is "READY api=<port> tls=<port>".
    QByteArray line;
    QDeadlineTimer deadline(30000);
    // The line may arrive in pieces. Waiting in steps of 200 ms notices a child that has ended
    // long before the 30 seconds are over.
    while (!line.contains('\n')) {
        if (_process.state() != QProcess::Running || deadline.hasExpired()) {
            _error = "devserver did not become ready: " + QString::fromUtf8(_process.readAllStandardError());
            return false;
        }
        _process.waitForReadyRead(200);
        line += _process.readAllStandardOutput();
    }
    const auto match = QRegularExpression(R"(READY api=(\d+) tls=(\d+))").match(QString::fromUtf8(line));
    if (!match.hasMatch()) {
        _error = "unexpected first line: " + QString::fromUtf8(line);
        return false;
    }
    _apiPort = match.captured(1).toInt();
    _tlsPort = match.captured(2).toInt();
    return true;
}

void DevServerProcess::stop() {
    // Lets the destructor follow an explicit stop() or a start that failed.
    if (_process.state() == QProcess::NotRunning)
        return;
    _process.terminate();
    if (!_process.waitForFinished(5000)) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}

QString DevServerProcess::mainAddress() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(_apiPort);
}

QString DevServerProcess::apiBaseUrl() const {
    return mainAddress() + "win/3/";
}

QString DevServerProcess::configHost() const {
    return QStringLiteral("127.0.0.1:%1").arg(_tlsPort);
}

QString DevServerProcess::caPath() const {
    return _state.path() + "/state/ca.pem";
}

QJsonObject DevServerProcess::control(const QString &name, const QJsonObject &body) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(mainAddress() + "__control/" + name));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Waiting after finished() has already been emitted would never end, hence the check. An
    // answer that is no JSON object comes back empty.
    if (!reply->isFinished())
        loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}
