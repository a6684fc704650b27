/*
 * Registers the bundled typefaces with Qt and keeps the family names Qt reports, starting from
 * built-in defaults. The three Persian faces share one name, so the last one registered
 * successfully sets it.
 */
#include "assets.h"

#include <QFontDatabase>
#include <QStringList>

namespace {
QString g_persian = QStringLiteral("Vazirmatn");
QString g_titleBar = QStringLiteral("Poppins");
// Indexed by the Face value, so a fifth face needs a larger array.
bool g_loaded[4] = {};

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

// "assets/images/home.svg" becomes ":/assets/images/home.svg"; a path that already starts with
// ":/" is returned unchanged.
QString path(const QString &assetName) {
    return assetName.startsWith(QLatin1String(":/")) ? assetName : QStringLiteral(":/") + assetName;
}

void loadFace(Face face) {
    const auto index = static_cast<size_t>(face);
    if (g_loaded[index])
        return;
    // Set before registering, so a face that fails is not tried again; registerFont then hands
    // back the current name.
    g_loaded[index] = true;
    switch (face) {
    case Face::PersianLight:
        g_persian = registerFont(QStringLiteral(":/fonts/Vazirmatn-Light.ttf"), g_persian);
        break;
    case Face::PersianRegular:
        g_persian = registerFont(QStringLiteral(":/fonts/Vazirmatn-Regular.ttf"), g_persian);
        break;
    case Face::PersianBold:
        g_persian = registerFont(QStringLiteral(":/fonts/Vazirmatn-Bold.ttf"), g_persian);
        break;
    case Face::TitleBar:
        g_titleBar = registerFont(QStringLiteral(":/fonts/Poppins-Medium.woff"), g_titleBar);
        break;
    }
}

void loadFonts() {
    for (Face face : {Face::PersianLight, Face::PersianRegular, Face::PersianBold, Face::TitleBar})
        loadFace(face);
}

QString persianFamily() { return g_persian; }
QString titleBarFamily() { return g_titleBar; }

} // namespace Assets
