/*
 * Picks the program's language from the device's, makes it the default locale and loads Qt's own
 * translations for it.
 */
#include "locale_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace LocaleSetup {

QString canonicalLanguage(const QString &code) {
    const QString lower = code.toLower();
    if (lower == QLatin1String("iw"))
        return QStringLiteral("he");
    if (lower == QLatin1String("in"))
        return QStringLiteral("id");
    if (lower == QLatin1String("ji"))
        return QStringLiteral("yi");
    if (lower == QLatin1String("jw"))
        return QStringLiteral("jv");
    if (lower == QLatin1String("mo"))
        return QStringLiteral("ro");
    return lower;
}

QString resolve(const QString &deviceLanguageCode) {
    const QString device = canonicalLanguage(deviceLanguageCode);
    for (const QString &supported : supportedLanguages) {
        // Both sides are mapped, so an old and a new code for one language match; the result keeps
        // the spelling used in the list.
        if (canonicalLanguage(supported) == device)
            return supported;
    }
    return supportedLanguages.first();
}

void install(QApplication &app) {
    // A system name such as "en_US" is cut to "en", matches nothing in the list and resolves to
    // "fa".
    const QString language = resolve(QLocale::system().name().section(u'_', 0, 0));
    const QLocale locale(language == QLatin1String("fa") ? QLocale(QLocale::Persian, QLocale::Iran) : QLocale(language));
    QLocale::setDefault(locale);
    // installTranslator doesn't take ownership, so the application is the parent; a translator
    // that fails to load is deleted at once.
    auto *translator = new QTranslator(&app);
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}

} // namespace LocaleSetup
