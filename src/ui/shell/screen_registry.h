#pragma once

#include "core/shell/navigation_target.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// The screens the shell can open, by identifier. Each screen's library
// registers its builder at start; a target whose screen is not registered is
// not opened (a diagnostic line says so), so the menu entry does nothing.
class ScreenRegistry {
public:
    // Builds a screen that goes on the screen stack.
    using Builder = std::function<QWidget *(const NavigationTarget &)>;
    // Opens something that is not a stack entry (a dialog over `shell`).
    using DialogOpener = std::function<void(const NavigationTarget &, QWidget *shell)>;

    static void setBuilder(const QString &identifier, Builder builder);
    static void setDialogOpener(const QString &identifier, DialogOpener opener);
    static bool has(const QString &identifier);
    // Every registered screen and dialog, in name order (tests visit them all).
    static QStringList identifiers();
    // A registered screen built without being pushed (for a screen shown
    // inside another one); null when none is registered.
    static QWidget *build(const QString &identifier);

    // Pushes the target's screen (or opens its dialog). False when nothing
    // is registered for it.
    static bool open(const NavigationTarget &target, QWidget *shell = nullptr, bool clear = false);
    static bool open(const QString &identifier, QWidget *shell = nullptr, bool clear = false);
};
