#pragma once

class QString;
class QWidget;

// When TARNIX_EXIT_AFTER_FIRST_PAINT is set, waits for the window's first
// paint, prints "FIRST_PAINT <peak resident kB>" and ends the process.
void installFirstPaintProbe(QWidget *window);

// Peak resident memory of this process in kB (-1 when unknown).
long peakResidentKb();

// When TARNIX_EXIT_AT_ROUTE is set and `routeName` equals it, prints
// "ROUTE_REACHED <peak resident kB>" and ends the process (benchmarks).
void reportRouteForProbe(const QString &routeName);
