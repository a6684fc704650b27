/*
 * Keeps a single shown flag and text, not a count, so one dismiss ends several shows.
 */
#include "core/state/busy_indicator.h"

BusyIndicator &BusyIndicator::instance() {
    // Static destruction at exit leaves this heap object alone.
    static BusyIndicator *indicator = new BusyIndicator();
    return *indicator;
}

void BusyIndicator::show(const QString &text) {
    if (_showing && _text == text)
        return;
    _showing = true;
    _text = text;
    emit changed();
}

void BusyIndicator::dismiss() {
    if (!_showing)
        return;
    _showing = false;
    _text.clear();
    emit changed();
}

#include "moc_busy_indicator.cpp"
