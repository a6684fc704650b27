#include "assets.h"

#include <QFontDatabase>
#include <QStringList>

namespace {
QString g_persian = QStringLiteral("Vazirmatn");
QString g_titleBar = QStringLiteral("Poppins");
bool g_loaded = false;

QString registerFont(const QString &resource, const QString &fallback) {
    const int id = QFontDatabase::addApplicationFont(resource);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
        qWarning("Could not load typeface %s", qPrintable(resource));
        return fallback;
    }
    return families.first();
}
} // namespace

namespace Assets {

QString path(const QString &assetName) {
    return assetName.startsWith(QLatin1String(":/")) ? assetName : QStringLiteral(":/") + assetName;
}

void loadFonts() {
    if (g_loaded)
        return;
    g_loaded = true;
    for (const char *weight : {"Light", "Regular", "Bold"})
        g_persian = registerFont(QStringLiteral(":/fonts/Vazirmatn-%1.ttf").arg(QLatin1String(weight)), g_persian);
    g_titleBar = registerFont(QStringLiteral(":/fonts/Poppins-Medium.woff"), g_titleBar);
}

QString persianFamily() { return g_persian; }
QString titleBarFamily() { return g_titleBar; }

} // namespace Assets
