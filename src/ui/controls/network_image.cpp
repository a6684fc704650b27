#include "network_image.h"

#include "image_loader.h"
#include "svg_icon.h"
#include "ui/style/style_constants.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

namespace {
const QString kErrorAsset = QStringLiteral("assets/images/error.svg");
}

NetworkImage::NetworkImage(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    _spin = new QVariantAnimation(this);
    _spin->setStartValue(0.0);
    _spin->setEndValue(360.0);
    _spin->setDuration(900);
    _spin->setLoopCount(-1);
    connect(_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

NetworkImage::~NetworkImage() {
    if (_ticket)
        ImageLoader::instance().cancel(_ticket);
}

void NetworkImage::setSource(const QString &url) {
    if (url == _source && _status != Status::Idle)
        return;
    _source = url;
    _image = QImage();
    _requestedPixels = QSize();
    if (_ticket) {
        ImageLoader::instance().cancel(_ticket);
        _ticket = 0;
    }
    _setStatus(Status::Idle);
}

void NetworkImage::setFit(Fit fit) {
    if (fit == _fit)
        return;
    _fit = fit;
    _requestedPixels = QSize();
    update();
}

void NetworkImage::setCornerRadius(int radius) {
    if (qMax(0, radius) == _radius)
        return;
    _radius = qMax(0, radius);
    // The loader rounds the corners of the decoded picture: ask again.
    _requestedPixels = QSize();
    update();
}

QString NetworkImage::source() const {
    return _source;
}

bool NetworkImage::isLoaded() const {
    return _status == Status::Loaded;
}

bool NetworkImage::hasFailed() const {
    return _status == Status::Failed;
}

// Loading starts when the widget is first painted, so of a long grid only the
// tiles that come into view fetch their pictures.
void NetworkImage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    update();
}

void NetworkImage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    update();
}

void NetworkImage::_scheduleRequest() {
    // Resizes come in bursts while a layout settles; ask once it has.
    if (_requestScheduled)
        return;
    _requestScheduled = true;
    QTimer::singleShot(0, this, [this] {
        _requestScheduled = false;
        _request();
    });
}

void NetworkImage::_request() {
    const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (pixels.isEmpty())
        return; // asked again once the widget has a size
    if (pixels == _requestedPixels && _status != Status::Idle)
        return;
    _requestedPixels = pixels;
    if (_source.trimmed().isEmpty()) {
        _setStatus(Status::Failed);
        return;
    }
    if (_ticket)
        ImageLoader::instance().cancel(_ticket);
    if (_image.isNull())
        _setStatus(Status::Loading); // a resize keeps showing the old picture meanwhile
    const QString requested = _source;
    _ticket = ImageLoader::instance().load(
        _source, pixels, _fit == Fit::Cover ? ImageLoader::Fit::Cover : ImageLoader::Fit::Contain, this,
        [this, requested](const QImage &image) {
            if (requested != _source)
                return;
            _ticket = 0;
            if (image.isNull()) {
                _image = QImage();
                _setStatus(Status::Failed);
                return;
            }
            _image = image;
            _image.setDevicePixelRatio(devicePixelRatioF());
            update();
            _setStatus(Status::Loaded);
        },
        qRound(_radius * devicePixelRatioF()));
}

void NetworkImage::_setStatus(Status status) {
    const Status before = _status;
    _status = status;
    if (status == Status::Loading)
        _spin->start();
    else
        _spin->stop();
    if (before == status)
        return;
    update();
    if (status == Status::Loaded)
        emit loaded();
    else if (status == Status::Failed)
        emit failed();
}

void NetworkImage::paintEvent(QPaintEvent *) {
    if (_status == Status::Idle || (QSizeF(size()) * devicePixelRatioF()).toSize() != _requestedPixels)
        _scheduleRequest();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    // A covering picture comes with its corners already rounded (by the
    // loader, once): painting it is a plain copy, which matters when a grid
    // repaints every visible poster on each scroll step.
    const bool roundedByLoader = _fit == Fit::Cover && !_image.isNull();
    if (_radius > 0 && !roundedByLoader) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(area, _radius, _radius);
        painter.setClipPath(clip);
    }
    if (!_image.isNull()) {
        // The image was decoded for this size; after a resize it is stretched
        // until the new decode arrives.
        const QSizeF shown = QSizeF(_image.size()) / _image.devicePixelRatio();
        if (_fit == Fit::Cover && shown == area.size()) {
            painter.drawImage(QPointF(0, 0), _image);
            return;
        }
        QRectF target = area;
        if (_fit == Fit::Contain) {
            const QSizeF fitted = shown.scaled(area.size(), Qt::KeepAspectRatio);
            target = QRectF(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        }
        painter.drawImage(target, _image);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (_status == Status::Loading)
        _paintSpinner(painter);
    else if (_status == Status::Failed)
        _paintError(painter);
}

void NetworkImage::_paintSpinner(QPainter &painter) {
    const qreal side = qMin<qreal>(24.0, qMin(width(), height()) * 0.5);
    if (side < 4)
        return;
    const QRectF box(QPointF(width() / 2.0 - side / 2, height() / 2.0 - side / 2), QSizeF(side, side));
    QPen pen(StyleConstants::pink(), qMax<qreal>(2.0, side / 10));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const int start = -qRound(_spin->currentValue().toReal() * 16);
    painter.drawArc(box.adjusted(pen.widthF(), pen.widthF(), -pen.widthF(), -pen.widthF()), start, 270 * 16);
}

void NetworkImage::_paintError(QPainter &painter) {
    const int side = qMin(24, qMin(width(), height()));
    if (side < 4)
        return;
    QPixmap symbol = SvgIcon::pixmap(kErrorAsset, QSize(side, side), devicePixelRatioF());
    if (symbol.isNull())
        return;
    {
        // The asset is drawn white; recolour it pink keeping its shape.
        QPainter tint(&symbol);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRect(QPoint(0, 0), symbol.size()), StyleConstants::pink());
    }
    painter.drawPixmap(QPointF(width() / 2.0 - side / 2.0, height() / 2.0 - side / 2.0), symbol);
}

#include "moc_network_image.cpp"
