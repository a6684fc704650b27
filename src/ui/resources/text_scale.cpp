#include "text_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace TextScale {

double clamp(double factor) {
    if (!std::isfinite(factor) || factor <= 0)
        return 1.0;
    return std::clamp(factor, minimum, maximum);
}

double systemFactor() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    return clamp(screen->logicalDotsPerInchY() / 96.0);
}

} // namespace TextScale
