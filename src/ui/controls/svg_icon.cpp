#include "svg_icon.h"

#include "ui/resources/assets.h"

#include <QPainter>
#include <QSvgRenderer>

namespace SvgIcon {

QString assetPath(const QString &name) { return QStringLiteral("assets/images/") + name + QStringLiteral(".svg"); }

bool paint(QPainter &painter, const QString &assetName, const QRectF &target) {
    QSvgRenderer renderer(Assets::path(assetName));
    if (!renderer.isValid())
        return false;
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, target);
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
