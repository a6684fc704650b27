#include "tour.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPainter>
#include <QDeadlineTimer>
#include <QDir>
#include <QTimer>
#include <cstdio>

namespace {
std::vector<std::function<void(Tour &)>> &adders() {
    static std::vector<std::function<void(Tour &)>> list;
    return list;
}
} // namespace

Tour::Tour(QWidget *window, QString folder, QObject *parent)
    : QObject(parent), m_window(window), m_folder(std::move(folder)) {}

void Tour::registerStops(std::function<void(Tour &)> adder) { adders().push_back(std::move(adder)); }

void Tour::addRegisteredStops(Tour &tour) {
    for (const auto &adder : adders())
        adder(tour);
}

void Tour::start() {
    QDir().mkpath(m_folder);
    QTimer::singleShot(0, this, [this] { runStop(0); });
}

void Tour::runStop(size_t index) {
    if (index >= m_stops.size() || !m_window) {
        std::fprintf(stdout, "Screenshots written to %s\n", qPrintable(QDir(m_folder).absolutePath()));
        std::fflush(stdout);
        QCoreApplication::exit(m_failed ? 1 : 0);
        return;
    }
    const Stop &stop = m_stops[index];
    if (stop.action)
        stop.action();
    // A stop that is ready at once and needs no settling is taken now, before
    // anything already under way can change the screen.
    if (!stop.action && stop.settleMs == 0 && (!stop.ready || stop.ready())) {
        capture(index);
        return;
    }
    // Poll the condition on the event loop; never block it.
    auto deadline = std::make_shared<QDeadlineTimer>(stop.timeoutMs);
    auto *poll = new QTimer(this);
    poll->setInterval(50);
    connect(poll, &QTimer::timeout, this, [this, poll, deadline, index] {
        const Stop &current = m_stops[index];
        const bool ready = !current.ready || current.ready();
        if (!ready && !deadline->hasExpired())
            return;
        poll->deleteLater();
        if (!ready) {
            std::fprintf(stderr, "Tour stop %s: condition not met in time\n", qPrintable(current.name));
            m_failed = true;
        }
        QTimer::singleShot(current.settleMs, this, [this, index] { capture(index); });
    });
    poll->start();
}

// The window as the user sees it: with the dialogs open over it (they are
// windows of their own, so the window's own picture leaves them out).
static QPixmap screenOf(QWidget *window) {
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    const QPoint origin = window->geometry().topLeft();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(top);
        if (dialog && dialog->isVisible() && dialog->window() != window && dialog->parentWidget() &&
            dialog->parentWidget()->window() == window)
            painter.drawPixmap(dialog->geometry().topLeft() - origin, dialog->grab());
    }
    return picture;
}

void Tour::capture(size_t index) {
    const Stop &stop = m_stops[index];
    const QString path = QStringLiteral("%1/%2-%3.png").arg(m_folder).arg(index + 1, 2, 10, QLatin1Char('0')).arg(stop.name);
    if (!m_window || !screenOf(m_window).save(path)) {
        std::fprintf(stderr, "Tour stop %s: could not save %s\n", qPrintable(stop.name), qPrintable(path));
        m_failed = true;
    }
    runStop(index + 1);
}

#include "moc_tour.cpp"
