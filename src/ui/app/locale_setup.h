#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QApplication;

// The program speaks Persian only: whatever the device's language, the
// locale resolves to Persian, and the standard controls get Persian labels.
namespace LocaleSetup {

inline const QStringList supportedLanguages{QStringLiteral("fa")};

// Maps deprecated language codes to their current ones ("iw" -> "he").
QString canonicalLanguage(const QString &code);

// The supported language whose code equals the device's (after mapping),
// else the first supported one.
QString resolve(const QString &deviceLanguageCode);

// Sets the default locale (Persian, Iran) and loads the standard controls'
// Persian translation when it is installed.
void install(QApplication &app);

} // namespace LocaleSetup
