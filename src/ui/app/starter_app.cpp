/*
 * Builds the root view and keeps its layers in place. The constructor records itself as the
 * current root, pushes the splash route, then lays the busy overlay and message area above it.
 * Resizing gives the navigator and the live overlays the full area, raising overlays in the order
 * they were added. A restart goes through AppRestart to the installed host.
 */
#include "starter_app.h"

#include "busy_overlay.h"
#include "core/state/app_restart.h"
#include "core/state/busy_indicator.h"
#include "platform/os/first_paint_probe.h"
#include "restart_host.h"
#include "ui/feedback/root_message_area.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"

#include <QResizeEvent>

namespace {
QPointer<StarterApp> g_current;
} // namespace

StarterApp::StarterApp(QWidget *parent)
    : QWidget(parent), m_navigator(new RouteNavigator(this)), m_busy(new BusyOverlay) {
    setObjectName(QStringLiteral("StarterApp"));
    setWindowTitle(QStringLiteral("Tarnix"));
    // During a rebuild the new root is made before the old one is deleted, so this must point to
    // the newest.
    g_current = this;
    connect(m_navigator, &RouteNavigator::routeChanged, this, &reportRouteForProbe);
    m_navigator->push(Routes::splash);

    addOverlay(m_busy);
    auto syncBusy = [this] {
        const BusyIndicator &state = BusyIndicator::instance();
        if (state.isShowing())
            m_busy->showBusy(state.text());
        else
            m_busy->dismiss();
    };
    connect(&BusyIndicator::instance(), &BusyIndicator::changed, m_busy, syncBusy);
    // The indicator may already be showing when a restart builds this root.
    syncBusy();
    // The root message area: where code without a screen of its own (the API
    // client's failure handling) shows its bar. It installs itself.
    new RootMessageArea(this);
}

StarterApp::~StarterApp() = default;

StarterApp *StarterApp::current() { return g_current; }

void StarterApp::setRestartHost(RestartHost *host) {
    // The guard turns a restart after the host's deletion into a no-op.
    AppRestart::install(host, [guard = QPointer<RestartHost>(host)] {
        if (guard)
            guard->rebuild();
    });
}

void StarterApp::restart() {
    if (!AppRestart::restart())
        qWarning("App restart requested before the root was built");
}

void StarterApp::addOverlay(QWidget *overlay) {
    overlay->setParent(this);
    overlay->setGeometry(rect());
    overlay->raise();
    overlay->show();
    m_overlays.emplace_back(overlay);
}

void StarterApp::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_navigator->setGeometry(rect());
    for (const auto &overlay : m_overlays) {
        if (overlay) {
            overlay->setGeometry(rect());
            overlay->raise();
        }
    }
}

#include "moc_starter_app.cpp"
