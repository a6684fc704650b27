#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Breaks a text into at most `maxLines` lines of `width` pixels; the last
// line ends with an ellipsis when the text does not fit.
QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines);
