#pragma once

#include "route_settings.h"

#include <QWidget>
#include <functional>
#include <map>

// The names of the outermost screens. Matching is exact and case-sensitive.
namespace Routes {
inline const QString splash = QStringLiteral("/");
inline const QString landingPage = QStringLiteral("/landingPage");
inline const QString trailer = QStringLiteral("/trailer");
inline const QString player = QStringLiteral("/player");
inline const QString noInternet = QStringLiteral("/noInternet");
// The downloads screen on its own, for when the service cannot be reached.
inline const QString offlineDownloads = QStringLiteral("/offlineDownloads");
} // namespace Routes

// Builds the screen of every route. The screens register their builders at
// start (they live in libraries above this one); `generateRoute` matches the
// name exactly and falls back to the connection-failure screen for any other
// name, and for a listed route whose arguments are of the wrong type.
class RouteTable {
public:
    using Builder = std::function<QWidget *(const RouteSettings &)>;

    static void setBuilder(const QString &name, Builder builder);
    // The builder of every name that is not listed.
    static void setFallback(Builder builder);
    static bool isListed(const QString &name);
    // Whether this build has the screen of a listed route (the player comes
    // with its own library).
    static bool hasBuilder(const QString &name);

    static QWidget *generateRoute(const RouteSettings &settings);

private:
    static std::map<QString, Builder> &builders();
    static Builder &fallback();
};

inline QWidget *generateRoute(const RouteSettings &settings) { return RouteTable::generateRoute(settings); }
