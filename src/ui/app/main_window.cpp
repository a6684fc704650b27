/*
 * Fills the main window edge to edge with a RestartHost, which gets a factory for StarterApp and
 * is registered there for restarts.
 */
#include "main_window.h"

#include "restart_host.h"
#include "starter_app.h"

#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Tarnix"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = new RestartHost([](QWidget *parent) { return new StarterApp(parent); }, this);
    layout->addWidget(m_host);
    StarterApp::setRestartHost(m_host);
}

#include "moc_main_window.cpp"
