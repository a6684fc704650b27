#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include "ui/style/text_style.h"

class QLabel;
class QPushButton;
class QWidget;

// Small helpers the account screens share.
namespace ProfileWidgets {
// An asset ("assets/images/<name>.svg") drawn in one colour.
QPixmap tintedIcon(const QString &assetName, const QSize &size, const QColor &color, qreal ratio = 2.0);
// A label holding a tinted icon.
QLabel *iconLabel(const QString &assetName, int size, const QColor &color, QWidget *parent);
// A checkable button showing an icon (when given) and its text together in
// its middle; the text is the child label "buttonText".
QPushButton *iconTextButton(const QString &assetName, const QString &text, QWidget *parent);
} // namespace ProfileWidgets
