#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

// Pictures from the bundled SVG assets, drawn at the size they are shown.
namespace SvgIcon {

// The resource path of "assets/images/<name>.svg".
QString assetPath(const QString &name);

// Draws an SVG asset (a full asset name such as "assets/images/eye_on.svg")
// into a rectangle. Returns false when the asset is missing or not valid SVG.
bool paint(QPainter &painter, const QString &assetName, const QRectF &target);

// The SVG asset rendered into a transparent pixmap of the given logical size
// for a device pixel ratio; a null pixmap when the asset cannot be read.
QPixmap pixmap(const QString &assetName, const QSize &size, qreal devicePixelRatio = 1.0);

// The intrinsic size an SVG asset declares (its width and height), or an
// empty size when it cannot be read.
QSize naturalSize(const QString &assetName);

} // namespace SvgIcon
