#include "ui/app/drag_scroll_everywhere.h"
#include "ui/app/plain_text_labels.h"
#include "app_entry.h"

#include "busy_overlay.h"
#include "deep_link_dispatcher.h"
#include "core/api/extra_ca.h"
#include "core/repositories/splash/splash_flow.h"
#include "ui/controls/image_loader.h"
#include "core/downloads/database_helper.h"
#include "locale_setup.h"
#include "main_window.h"
#include "window_geometry_memory.h"
#include "page_registry.h"
#include "platform/os/file_size_limit.h"
#include "platform/os/first_paint_probe.h"
#include "platform/os/single_instance.h"
#include "platform/os/url_scheme.h"
#include "platform/os/window_service.h"
#include "theme.h"
#include "ui/resources/assets.h"
#include "ui/tour/tour.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QTimer>
#include <QWindow>
#include <clocale>

namespace {

// Every HTTP client of the process verifies server certificates the normal
// way; development runs may add the stand-in service's own authority.
void installHttpOverrides() { installExtraCaCertificates(); }

void startDatabaseOpen() {
    // Not awaited: the window comes first, and every database operation
    // waits for the open by itself.
    QCoro::connect(DatabaseHelper::instance().initializeDatabase(), qApp, [] {});
}

// The link this start was given: the first argument that is not an option
// (Qt has already taken its own options out); empty when there is none.
QString linkArgument() {
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString &argument : arguments) {
        if (!argument.startsWith(u'-'))
            return argument;
    }
    return QString();
}

void bringToFront(QWidget *window) {
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    if (QWindow *handle = window->windowHandle())
        handle->requestActivate();
}

} // namespace

int runTarnix(int argc, char **argv) {
    ignoreFileSizeSignal();
    QApplication::setOrganizationName(QStringLiteral("Tarnix"));
    QApplication::setApplicationName(QStringLiteral("tarnix"));

    // 1. HTTP client factory, before anything can make a request.
    // 2. The view binding of the platform.
    QApplication app(argc, argv);
    installHttpOverrides();

    // One instance per user and data folder: a second start hands its link
    // to the running one and ends before it opens a window. The screen tour
    // runs on its own, beside whatever else runs.
    const QString link = linkArgument();
    const bool touring = !qEnvironmentVariableIsEmpty("TARNIX_TOUR_DIR");
    SingleInstance instance(SingleInstance::defaultServerName());
    if (!touring) {
        // An absurdly long argument is no link: the running instance only
        // comes to the front.
        QString handed = link;
        if (handed.toUtf8().size() > qsizetype(SingleInstance::maxMessageBytes)) {
            qWarning("The argument is too long for a link; it is dropped");
            handed.clear();
        }
        if (instance.handOver(handed))
            return 0;
        if (!instance.listen() && instance.handOver(handed))
            return 0; // another start got there first
    }

    // 3. The media engine reads numbers in the C locale.
    std::setlocale(LC_NUMERIC, "C");

    // 4. The download database opens in the background.
    startDatabaseOpen();

    // 5. The "tarnix" link scheme, rewritten at every start. Its file writes
    // wait until the event loop runs, so they stay off the first paint.
    QTimer::singleShot(0, &app, [] { registerProtocol(); });

    LocaleSetup::install(app);
    PlainTextLabels::install();
    DragScrollEverywhere::install();
    Themes::apply(app);
    registerPages();
    // The splash empties the image cache once the start-up chain is over, so
    // every run fetches pictures afresh.
    SplashFlow::setImageCacheClearer([] { ImageLoader::instance().clearCache(); });

    // 6-7. The frameless window, sized, shown and centred under the pointer.
    MainWindow window;
    installFirstPaintProbe(&window);
    WindowService::instance().setUp(&window);
    // The size and place of the last run, once the store answers.
    auto *geometry = new WindowGeometryMemory(&window, &app);
    geometry->restore();

    // Links: this start's own, and those that later starts hand over.
    DeepLinkDispatcher links;
    links.dispatch(link);
    QObject::connect(&instance, &SingleInstance::messageReceived, &window, [&window, &links](const QString &text) {
        bringToFront(&window);
        links.dispatch(text);
    });

    // Without a display, scripts/run asks for a tour of the screens instead.
    const QString tourFolder = qEnvironmentVariable("TARNIX_TOUR_DIR");
    if (!tourFolder.isEmpty()) {
        auto *tour = new Tour(&window, tourFolder, &app);
        Tour::addRegisteredStops(*tour);
        tour->start();
    }
    return app.exec();
}
