#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class RestartHost;
class RouteNavigator;

// The root view: the route stack, starting at the splash, under the overlay
// layers (busy overlay, the root message area). Rebuilt by every app restart.
class StarterApp : public QWidget {
    Q_OBJECT
public:
    explicit StarterApp(QWidget *parent = nullptr);
    ~StarterApp() override;

    RouteNavigator *navigator() const { return m_navigator; }
    // The latest built root, or null before the first build.
    static StarterApp *current();

    // The host whose subtree the app restart rebuilds; set once by the entry.
    static void setRestartHost(RestartHost *host);
    // The app restart: rebuilds every view below the root (from the event
    // loop, since the caller is usually a view being thrown away) and reads
    // the session-token query again. State cells and queries survive.
    static void restart();

    class BusyOverlay *busyOverlay() const { return m_busy; }

    // Widgets that float over every route (busy overlay, message areas).
    void addOverlay(QWidget *overlay);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    RouteNavigator *m_navigator;
    class BusyOverlay *m_busy;
    std::vector<QPointer<QWidget>> m_overlays;
};
