#pragma once

#include <QColor>
#include <QPalette>

class QApplication;

// The program's one theme: dark, blue primary, near-black view background and
// no tap highlight effects.
namespace Themes {
inline constexpr QRgb primary = 0xFF0C62EB;
inline constexpr QRgb background = 0xFF010102;

QPalette darkTheme();
// Applies the palette, the default font and the right-to-left direction.
void apply(QApplication &app);
} // namespace Themes
