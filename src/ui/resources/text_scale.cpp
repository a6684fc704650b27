#include "text_scale.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <algorithm>
#include <cmath>

namespace TextScale {

double clamp(double factor) {
    if (!std::isfinite(factor) || factor <= 0)
        return 1.0;
    return std::clamp(factor, minimum, maximum);
}

double normalPointSize(const QString &desktop) {
    const QString name = desktop.toLower();
    // The size each desktop ships as its normal interface text.
    if (name.contains(QLatin1String("gnome")))
        return 11.0;
    for (const char *desktop : {"kde", "lxqt", "unity", "cinnamon", "mate", "xfce"})
        if (name.contains(QLatin1String(desktop)))
            return 10.0;
    if (name == QLatin1String("windows"))
        return 9.0;
    if (name == QLatin1String("macos"))
        return 13.0;
    return 0.0;
}

double fontFactor(double systemPointSize, const QString &desktop) {
    const double normal = normalPointSize(desktop);
    if (normal <= 0 || !std::isfinite(systemPointSize) || systemPointSize <= 0)
        return 1.0;
    return systemPointSize / normal;
}

double factorFor(double logicalDpi, double systemPointSize, const QString &desktop) {
    const double dpi = std::isfinite(logicalDpi) && logicalDpi > 0 ? logicalDpi / 96.0 : 1.0;
    return clamp(dpi * fontFactor(systemPointSize, desktop));
}

namespace {
QString currentDesktop() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("windows"))
        return QStringLiteral("windows");
    if (platform == QLatin1String("cocoa"))
        return QStringLiteral("macos");
    // Off-screen and other headless platforms have no desktop setting.
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return {};
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP");
}
} // namespace

double systemFactor() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    // The desktop's font is read once: the program sets its own font later,
    // and the platform theme's system font is what the user chose.
    static const double systemPoints = QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
    static const QString desktop = currentDesktop();
    return factorFor(screen->logicalDotsPerInchY(), systemPoints, desktop);
}

} // namespace TextScale
