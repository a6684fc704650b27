#pragma once

#include <QString>

// The user's text size setting, as a factor of the normal size, bounded so
// that very large or very small system settings cannot break the layouts.
namespace TextScale {
inline constexpr double minimum = 0.8;
inline constexpr double maximum = 1.2;

double clamp(double factor);

// The desktop's text size in point of its normal one: a desktop where the
// user chose larger text gives Qt a larger system font (KDE, Windows) or a
// larger logical DPI (GNOME's text scaling). `desktop` is the desktop's name
// (XDG_CURRENT_DESKTOP on Linux, "windows", "macos"); an unknown desktop has
// no known normal size, and its font says nothing (factor 1).
double normalPointSize(const QString &desktop);
double fontFactor(double systemPointSize, const QString &desktop);

// Logical DPI over 96 times the font factor, clamped.
double factorFor(double logicalDpi, double systemPointSize, const QString &desktop);

// The system's factor for this process, clamped. 1.0 before a screen exists.
double systemFactor();
} // namespace TextScale
