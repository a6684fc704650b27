#pragma once

#include <Qt>

class QLabel;

// A label whose text has no letters (a date, a number, a time) takes its
// direction from its digits and would sit at the left end of a right-to-left
// line; this pins it to the start of the line it stands in instead.
void alignToLineStart(QLabel *label, Qt::Alignment vertical = Qt::AlignVCenter);
