#include "svg_icon.h"

#include "ui/resources/assets.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace SvgIcon {

QString assetPath(const QString &name) { return QStringLiteral("assets/images/") + name + QStringLiteral(".svg"); }

bool paint(QPainter &painter, const QString &assetName, const QRectF &target) {
    // Tiles and rows paint the same few icons on every frame: parsing and
    // rendering the SVG each time cost more than the rest of a tile's paint.
    // The icon is rendered once per size in device pixels and copied after.
    const QTransform transform = painter.combinedTransform();
    const qreal scale = (painter.device() ? painter.device()->devicePixelRatioF() : 1.0) *
                        std::max(std::hypot(transform.m11(), transform.m12()), 1e-3);
    const QSize pixels = (target.size() * scale).toSize();
    if (pixels.isEmpty())
        return true;
    const QString key = QStringLiteral("tarnix-svg:%1:%2x%3").arg(assetName).arg(pixels.width()).arg(pixels.height());
    QPixmap rendered;
    if (!QPixmapCache::find(key, &rendered)) {
        rendered = pixmap(assetName, pixels, 1.0);
        if (rendered.isNull())
            return false;
        QPixmapCache::insert(key, rendered);
    }
    painter.drawPixmap(target, rendered, QRectF(rendered.rect()));
    return true;
}

QPixmap pixmap(const QString &assetName, const QSize &size, qreal devicePixelRatio) {
    QSvgRenderer renderer(Assets::path(assetName));
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QPixmap out(size * devicePixelRatio);
    out.setDevicePixelRatio(devicePixelRatio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return out;
}

QSize naturalSize(const QString &assetName) {
    QSvgRenderer renderer(Assets::path(assetName));
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}

} // namespace SvgIcon
