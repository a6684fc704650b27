#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// Our own drawings of the marks the screens show beside numbers: the score
// sources' logos and the toman symbol (assets/images/*.svg).
namespace BrandMark {

QString imdb();
QString toman();
QString tarnix();

// The mark of a score source of the title page: "rotten", "meta", "mal",
// "mdl", "star" (the service's own) or "imdb"; empty for any other.
QString forScoreSource(const QString &source);

// The mark's name ("IMDb", "تومان", ...), for screen readers and tool tips.
QString nameOf(const QString &asset);

// A label showing the mark at the given height; its width follows the
// drawing's proportions and its accessible name is the mark's name. A one-
// colour mark (the toman symbol) takes `tint` when it is given.
QLabel *label(const QString &asset, int height, QWidget *parent, const QColor &tint = QColor());

} // namespace BrandMark
