#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

// Pieces the artists screens share.
namespace CastPageParts {

// The screen title with the short pink rule under it.
QLayout *titleWithRule(const QString &title, QWidget *parent);
// The sort symbol followed by "نمایش", at the start of a choice row.
void addShowLabel(QHBoxLayout *row, QWidget *parent);
// A choice button, pink when chosen.
QPushButton *choiceButton(const QString &text, QWidget *parent);
void setChosen(QPushButton *button, bool chosen);
bool isChosen(const QPushButton *button);
// A plain-text label in a named style.
QLabel *plainLabel(const QString &text, QWidget *parent);

} // namespace CastPageParts
