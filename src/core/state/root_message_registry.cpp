/*
 * Keeps one process-wide presenter with the object that owns it; show() hands text to it only
 * while that owner is alive.
 */
#include "core/state/root_message_registry.h"

#include <QPointer>

namespace {
struct Entry {
    QPointer<QObject> owner;
    RootMessageRegistry::Presenter presenter;
};
Entry &entry() {
    static Entry current;
    return current;
}
} // namespace

void RootMessageRegistry::install(QObject *owner, Presenter presenter) {
    entry() = Entry{owner, std::move(presenter)};
}

void RootMessageRegistry::uninstall(QObject *owner) {
    // Only the current owner clears the entry, so a late uninstall from a replaced owner leaves
    // the newer presenter in place.
    if (entry().owner == owner)
        entry() = Entry{};
}

bool RootMessageRegistry::installed() {
    return entry().owner && entry().presenter;
}

bool RootMessageRegistry::show(const QString &text) {
    if (!installed())
        return false;
    // Called through a copy, because the presenter may install or uninstall while it runs, which
    // would destroy the function being executed.
    Presenter presenter = entry().presenter;
    presenter(text);
    return true;
}
