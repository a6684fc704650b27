#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;
struct TextStyle;

// Small helpers the account screens share.
namespace ProfileWidgets {
// A label showing service or user text as plain text.
QLabel *plainLabel(const QString &text, const TextStyle &style, QWidget *parent);
// An asset ("assets/images/<name>.svg") drawn in one colour.
QPixmap tintedIcon(const QString &assetName, const QSize &size, const QColor &color, qreal ratio = 2.0);
// A label holding a tinted icon.
QLabel *iconLabel(const QString &assetName, int size, const QColor &color, QWidget *parent);
// A checkable button showing an icon (when given) and its text together in
// its middle; the text is the child label "buttonText".
QPushButton *iconTextButton(const QString &assetName, const QString &text, QWidget *parent);
} // namespace ProfileWidgets
