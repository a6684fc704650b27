/*
 * Keeps two maps from identifier to function, one for stack screens and one for dialogs, and
 * routes a navigation target to the right one. Stack screens are handed to the ScreensNotifier as
 * factories, while dialogs are opened directly. The home page may come from the notifier's own
 * factory instead of a map.
 */
#include "ui/shell/screen_registry.h"
#include "ui/navigation/intent_guard.h"

#include "ui/shell/screens_notifier.h"

#include <QDebug>
#include <QMap>

namespace {
// A static inside the function is built on first use, so registration works however early it
// happens.
QMap<QString, ScreenRegistry::Builder> &builders() {
    static QMap<QString, ScreenRegistry::Builder> map;
    return map;
}
QMap<QString, ScreenRegistry::DialogOpener> &dialogs() {
    static QMap<QString, ScreenRegistry::DialogOpener> map;
    return map;
}
} // namespace

void ScreenRegistry::setBuilder(const QString &identifier, Builder builder) {
    if (builder)
        builders().insert(identifier, std::move(builder));
    else
        builders().remove(identifier);
}

void ScreenRegistry::setDialogOpener(const QString &identifier, DialogOpener opener) {
    if (opener)
        dialogs().insert(identifier, std::move(opener));
    else
        dialogs().remove(identifier);
}

bool ScreenRegistry::has(const QString &identifier) {
    if (identifier == ScreensNotifier::homeIdentifier && ScreensNotifier::hasHomeFactory())
        return true;
    return builders().contains(identifier) || dialogs().contains(identifier);
}

QStringList ScreenRegistry::identifiers() {
    QStringList names = builders().keys();
    names += dialogs().keys();
    names.sort();
    names.removeDuplicates();
    return names;
}

QWidget *ScreenRegistry::build(const QString &identifier) {
    const auto builder = builders().find(identifier);
    if (builder == builders().end())
        return nullptr;
    NavigationTarget target;
    target.identifier = identifier;
    // Calls a copy, so a builder that changes the registrations cannot destroy the function while
    // it runs.
    const Builder make = builder.value();
    return make(target);
}

// Dialogs are looked up first, then builders, then the home factory, so an identifier registered
// as both opens its dialog. The clear flag has no effect on a dialog.
bool ScreenRegistry::open(const NavigationTarget &target, QWidget *shell, bool clear) {
    if (const auto dialog = dialogs().find(target.identifier); dialog != dialogs().end()) {
        if (!IntentGuard::accept())
            return true; // the second half of a double click: the dialog is open
        const DialogOpener opener = dialog.value();
        opener(target, shell);
        return true;
    }
    if (const auto builder = builders().find(target.identifier); builder != builders().end()) {
        const Builder build = builder.value();
        // The builder and target are captured by value, so the factory does not depend on the map
        // or the caller's target. The double-click check is left to addScreen.
        screensProvider().addScreen(target.identifier, [build, target] { return build(target); }, clear);
        return true;
    }
    if (target.identifier == ScreensNotifier::homeIdentifier && ScreensNotifier::hasHomeFactory()) {
        if (clear)
            screensProvider().clearAllAndGoToHome();
        else
            screensProvider().addScreen(target.identifier, ScreensNotifier::homeFactory());
        return true;
    }
    qDebug().noquote() << "No screen is registered for" << target.identifier;
    return false;
}

bool ScreenRegistry::open(const QString &identifier, QWidget *shell, bool clear) {
    NavigationTarget target;
    target.identifier = identifier;
    return open(target, shell, clear);
}
