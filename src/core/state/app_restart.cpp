/*
 * Keeps one restart host for the process and runs its rebuild from a zero-delay timer, then
 * invalidates the token query.
 */
#include "core/state/app_restart.h"

#include "core/state/state_container.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {
struct Host {
    QPointer<QObject> owner;
    AppRestart::Rebuild rebuild;
};
Host &host() {
    static Host current;
    return current;
}
int g_restarts = 0;
} // namespace

void AppRestart::install(QObject *owner, Rebuild rebuild) {
    host() = Host{owner, std::move(rebuild)};
}

void AppRestart::uninstall(QObject *owner) {
    // A late uninstall by an earlier owner leaves the newer host in place.
    if (host().owner == owner)
        host() = Host{};
}

bool AppRestart::restart() {
    const bool hasHost = host().owner && host().rebuild;
    QTimer::singleShot(0, QCoreApplication::instance(), []() {
        ++g_restarts;
        if (host().owner && host().rebuild) {
            // The copy keeps the running function alive if the rebuild installs or uninstalls a
            // host.
            AppRestart::Rebuild rebuild = host().rebuild;
            rebuild();
        }
        StateContainer::instance().jwtTokenProvider().invalidate();
    });
    return hasHost;
}

int AppRestart::restartCount() {
    return g_restarts;
}
