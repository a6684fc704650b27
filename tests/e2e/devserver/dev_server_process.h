// Runs tarnix-devserver on free loopback ports for the length of a test.
// Usage: DevServerProcess server; ASSERT_TRUE(server.start()) << server.errorText();
#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class DevServerProcess {
public:
    DevServerProcess();
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess &) = delete;
    DevServerProcess &operator=(const DevServerProcess &) = delete;

    // Optional, before start(): another media folder, extra command-line flags.
    void setMediaDir(const QString &dir) { _mediaDir = dir; }
    void setExtraArguments(const QStringList &args) { _extraArgs = args; }

    // Starts the binary ($TARNIX_BINARY_DIR/devserver/tarnix-devserver) and waits
    // for its READY line. False (with errorText()) when it does not come up.
    bool start();
    void stop();
    QString errorText() const { return _error; }

    int apiPort() const { return _apiPort; }
    int tlsPort() const { return _tlsPort; }
    QString mainAddress() const; // "http://127.0.0.1:<api>/"
    QString apiBaseUrl() const;  // mainAddress() + "win/3/", what the program stores as appURL
    QString configHost() const;  // "127.0.0.1:<tls>"
    QString caPath() const;      // the generated CA certificate (PEM)
    QString stateDir() const { return _state.path(); }

    // POSTs a JSON object to /__control/<name> on the API listener and returns
    // the answer (empty on failure). E.g. control("fault", {{"status", 802}}).
    QJsonObject control(const QString &name, const QJsonObject &body = {});

private:
    QProcess _process;
    QTemporaryDir _state;
    QString _mediaDir;
    QStringList _extraArgs;
    QString _error;
    int _apiPort = 0;
    int _tlsPort = 0;
};
