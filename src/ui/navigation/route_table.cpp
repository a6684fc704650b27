#include "route_table.h"

#include <QLabel>
#include <stdexcept>

std::map<QString, RouteTable::Builder> &RouteTable::builders() {
    static std::map<QString, Builder> table;
    return table;
}

RouteTable::Builder &RouteTable::fallback() {
    static Builder builder;
    return builder;
}

void RouteTable::setBuilder(const QString &name, Builder builder) { builders()[name] = std::move(builder); }

void RouteTable::setFallback(Builder builder) { fallback() = std::move(builder); }

bool RouteTable::isListed(const QString &name) {
    return name == Routes::splash || name == Routes::landingPage || name == Routes::trailer || name == Routes::player ||
           name == Routes::offlineDownloads;
}

bool RouteTable::hasBuilder(const QString &name) { return builders().count(name) > 0; }

QWidget *RouteTable::generateRoute(const RouteSettings &settings) {
    const auto found = builders().find(settings.name);
    if (isListed(settings.name) && found != builders().end()) {
        try {
            return found->second(settings);
        } catch (const std::logic_error &error) {
            // A caller passed arguments of the wrong type. Debug builds stop
            // here so the mistake is seen at once; release builds show the
            // connection-failure screen rather than a half-built player.
            qCritical("Route %s could not be built: %s", qPrintable(settings.name), error.what());
            Q_ASSERT_X(false, "generateRoute", error.what());
        } catch (const std::exception &error) {
            // Any other failure while a screen is built (a record it could
            // not read, a resource it could not get) ends on the same screen.
            qCritical("Route %s could not be built: %s", qPrintable(settings.name), error.what());
        } catch (...) {
            qCritical("Route %s could not be built", qPrintable(settings.name));
        }
    } else if (isListed(settings.name)) {
        qWarning("Route %s has no screen in this build", qPrintable(settings.name));
    }
    if (fallback())
        return fallback()(settings);
    return new QLabel;
}
