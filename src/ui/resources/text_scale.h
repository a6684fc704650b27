#pragma once

// The user's text size setting, as a factor of the normal size, bounded so
// that very large or very small system settings cannot break the layouts.
namespace TextScale {
inline constexpr double minimum = 0.8;
inline constexpr double maximum = 1.2;

double clamp(double factor);
// The system's factor (logical DPI over 96), clamped. 1.0 before a screen exists.
double systemFactor();
} // namespace TextScale
