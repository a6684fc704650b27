#pragma once

#include <QList>
#include <QString>

#include "ui/style/text_style.h"

#include <functional>

class QDialog;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// Pieces the collections, lists and watchlist screens share.
namespace CollectionParts {

// A screen title with the short pink rule under it.
QLayout *titleWithRule(const QString &title, QWidget *parent);

// A search field with a clear button that shows while the field holds text.
struct SearchField {
    QWidget *box;
    QLineEdit *field;
    QToolButton *clear;
};
SearchField searchField(const QString &hint, QWidget *parent);

// The debounce rule of the archive searches: a search starts for more than
// two characters (spaces aside) or for an empty field, never for one or two.
bool startsSearch(const QString &text);

// A choice button, pink when chosen.
QPushButton *choiceButton(const QString &text, QWidget *parent);
void setChosen(QPushButton *button, bool chosen);
bool isChosen(const QPushButton *button);
// An outlined button of an action row.
QPushButton *outlinedButton(const QString &text, QWidget *parent);

// A round 30 × 30 button to lie over a tile's poster, in a holder whose size
// hint is the button's (the tile places the holder by its hint).
QWidget *tileAction(const QString &objectName, const QString &text, const QString &color);

// The question before a delete: "حذف" accepts, "انصراف" rejects.
QDialog *deleteQuestion(QWidget *window);
QString deleteQuestionText();

// A two-column grid of square images 10 apart (a list's first titles).
QWidget *imagesGrid(const QList<QString> &images, QWidget *parent);

// Opens the item editor of a list on the landing shell's stack; tests
// replace the opener (an empty one restores the shell's).
using ListEditorOpener = std::function<void(const QString &listId)>;
void openListEditor(const QString &listId);
void setListEditorOpener(ListEditorOpener opener);

} // namespace CollectionParts
