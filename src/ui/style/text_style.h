#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QString;
class QWidget;

// A named look for text: the typeface (family, weight, pixel size) and colour.
struct TextStyle {
    QFont font;
    QColor color;

    // Gives a widget this font and this colour as its text colour (window
    // text, text and button text roles), leaving the rest of its palette.
    void applyTo(QWidget *widget) const;
};

// A label showing service or user text in `style`, as plain text: a title or
// a name that happens to start with markup is never rendered as markup.
QLabel *plainLabel(const QString &text, const TextStyle &style, QWidget *parent);
