/*
 * Holds the stack of open screens and emits screensChanged after altering it, so the shell can
 * redraw. Views come from factories, and each entry keeps only a guarded pointer, as a view may be
 * destroyed elsewhere. User-driven pushes and pops first pass IntentGuard.
 */
#include "ui/shell/screens_notifier.h"
#include "ui/navigation/intent_guard.h"

#include "core/state/state_container.h"

#include <QDebug>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>

namespace {
ScreensNotifier::Factory &homeFactoryRef() {
    static ScreensNotifier::Factory factory;
    return factory;
}
} // namespace

ScreensNotifier::ScreensNotifier(QObject *parent) : QObject(parent) {}

ScreensNotifier::~ScreensNotifier() {
    // Views that no shell adopted have no other owner.
    for (const Entry &entry : std::as_const(_screens))
        if (entry.widget && !entry.widget->parent())
            delete entry.widget.data();
}

void ScreensNotifier::setHomeFactory(Factory factory) { homeFactoryRef() = std::move(factory); }

bool ScreensNotifier::hasHomeFactory() { return static_cast<bool>(homeFactoryRef()); }

ScreensNotifier::Factory ScreensNotifier::homeFactory() { return homeFactoryRef(); }

// Home keys run from 0 to 999, others from 0 to 9998. The loop ends only if a key is free, so the
// stack must stay smaller than the bound.
int ScreensNotifier::freshKey(bool home) const {
    const int bound = home ? homeKeyBound : keyBound;
    // A key no entry holds, so the new view never passes for an old one.
    for (;;) {
        const int key = static_cast<int>(QRandomGenerator::global()->bounded(bound));
        const bool taken = std::any_of(_screens.cbegin(), _screens.cend(),
                                       [key](const Entry &entry) { return entry.key == key; });
        if (!taken)
            return key;
    }
}

void ScreensNotifier::dropEntry(const Entry &entry) {
    if (entry.widget) {
        // Hidden at once, since the deletion itself waits for the event loop.
        entry.widget->hide();
        entry.widget->deleteLater();
    }
}

void ScreensNotifier::clearEntries() {
    // The stack is emptied before any view is hidden, so code that runs meanwhile sees no dropped
    // entries. No signal is sent here; that is left to the callers.
    const QList<Entry> dropped = std::exchange(_screens, {});
    for (const Entry &entry : dropped)
        dropEntry(entry);
}

void ScreensNotifier::addScreen(const QString &identifier, const Factory &factory, bool clear) {
    if (!IntentGuard::accept())
        return; // the second half of a double click
    if (!factory) {
        qDebug().noquote() << "No screen to open for" << identifier;
        return;
    }
    if (clear)
        clearEntries();
    // Only the top entry counts: adding B to A, B replaces B, while adding A gives A, B, A. After
    // a clear there is nothing to replace.
    const bool replace = !_screens.isEmpty() && _screens.last().identifier == identifier;
    if (replace)
        dropEntry(_screens.takeLast());
    // The factory runs after the old top is gone and before the new entry is added, so a view that
    // reads the stack while being built does not find itself.
    Entry entry{identifier, freshKey(identifier == homeIdentifier), QPointer<QWidget>(factory())};
    _screens.append(entry);
    emit screensChanged();
}

void ScreensNotifier::removeScreen() {
    if (!IntentGuard::accept())
        return; // the second half of a double click on a back arrow
    if (_screens.size() == 2) {
        clearAllAndGoToHome();
        return;
    }
    if (_screens.isEmpty())
        return;
    dropEntry(_screens.takeLast());
    emit screensChanged();
}

void ScreensNotifier::clearAllAndGoToHome() {
    clearEntries();
    const Factory &home = homeFactoryRef();
    if (!home) {
        qDebug().noquote() << "No home page is registered";
        // The stack has been emptied even without a home page, so listeners still have to hear of
        // it.
        emit screensChanged();
        return;
    }
    addScreen(homeIdentifier, home);
}

QString ScreensNotifier::latestScreenIdentifier() const {
    return _screens.isEmpty() ? QString() : _screens.last().identifier;
}

const QList<ScreensNotifier::Entry> &ScreensNotifier::screens() const { return _screens; }

ScreensNotifier &screensProvider() { return StateContainer::instance().obtain<ScreensNotifier>(); }

#include "moc_screens_notifier.cpp"
