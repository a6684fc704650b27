#pragma once

#include <QColor>

// How the caption settings look: one table for the player's caption line and
// the settings' preview, so both always agree.
namespace CaptionStyle {
// Size index 0..4 → 10, 14, 18, 24, 32 pixels; any other → 18.
int fontPixelSize(int sizeIndex);
// Colour index → white, yellow, cyan, green; any other → white.
QColor textColor(int colorIndex);
// Background index → none, black at 50 %, black; any other → white.
QColor boxColor(int backgroundIndex);
} // namespace CaptionStyle
