#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QScrollBar;
class QWidget;
struct TextStyle;

// Small pieces shared by the home rows.
namespace HomeParts {

QLabel *label(const QString &text, const TextStyle &style, QWidget *parent);
// A label drawn left to right (English titles), elided to `lines` lines by height.
QLabel *latinLabel(const QString &text, const TextStyle &style, int lines, QWidget *parent);

// The service's score and the IMDb score, each with "10/" beside it.
// An SVG asset drawn at a square size.
QWidget *icon(const QString &asset, int size, QWidget *parent);

QWidget *scoreLine(const QString &starRate, const QString &imdbRate, QWidget *parent);

enum class Badge { Online, Dub, Sub };
QWidget *badge(Badge kind, QWidget *parent);

// A horizontal strip of cards: no visible scroll bars, mouse-drag scrolling.
struct Strip {
    QScrollArea *area = nullptr;
    QHBoxLayout *layout = nullptr;
};
Strip horizontalStrip(QWidget *parent, int height, int spacing = 8);

// Animates a strip from its offset to `target` (not clamped) with ease-in-out.
void animateScroll(QScrollBar *bar, int target, int durationMs);

// A square arrow button; `left` picks the left-pointing arrow.
QWidget *arrowButton(bool left, QWidget *parent);

} // namespace HomeParts
