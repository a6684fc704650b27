#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// The store key kept in the desktop's Secret Service (libsecret). The lookup
// is blocking and may wait on D-Bus activation or an unlock prompt, so it runs
// on a helper thread that is given a fixed time to answer.
class SecretServiceKey {
public:
    enum class Outcome { Found, Created, Failed, TimedOut };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QByteArray key;
        QString error;
    };

    // Looks up the key of `application`, creating and storing a new random
    // one when there is none. Waits at most `timeout`; after that the call is
    // cancelled and left to end on its own. Call it off the view thread.
    static Result fetch(const QString &application, std::chrono::milliseconds timeout);
};
