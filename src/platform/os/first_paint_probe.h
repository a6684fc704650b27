#pragma once

class QWidget;

// When TARNIX_EXIT_AFTER_FIRST_PAINT is set, waits for the window's first
// paint, prints "FIRST_PAINT <peak resident kB>" and ends the process.
void installFirstPaintProbe(QWidget *window);
