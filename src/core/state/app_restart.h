#pragma once

#include <QObject>

#include <functional>

// The app restart: the restart host (installed by the app shell) throws away
// the view tree and builds it anew from the splash, then the token query is
// read again from the store. Nothing else of the app-wide state is reset.
//
// The restart runs from the event loop, never inside the caller's stack: it
// is often reached from a button of the very view tree it destroys.
class AppRestart {
public:
    using Rebuild = std::function<void()>;

    // The rebuild function stays installed while `owner` lives.
    static void install(QObject *owner, Rebuild rebuild);
    static void uninstall(QObject *owner);

    // Schedules the restart; returns false when no restart host is installed
    // (the token query is invalidated all the same).
    static bool restart();

    // Number of restarts carried out so far in this process.
    static int restartCount();
};
