/*
 * Downloads a picture over HTTP and paints it, a progress ring or a failure text. A load replaces
 * the one before it, and the member holding the current reply decides which network signals still
 * count. Completion of a reply leads to one status change, which drives the ring's animation, the
 * repaint and the signal to listeners.
 */
#include "ui/pages/signin/captcha_image.h"

#include "ui/style/style_constants.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QUrl>
#include <QVariantAnimation>

CaptchaImage::CaptchaImage(QWidget *parent)
    : QWidget(parent), _network(new QNetworkAccessManager(this)), _spin(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("CaptchaImage"));
    setFixedHeight(kHeight);
    // The animation only supplies an angle, one full turn a second without end, and a repaint for
    // each step. It stands still until _setStatus starts it.
    _spin->setStartValue(0);
    _spin->setEndValue(360);
    _spin->setDuration(1000);
    _spin->setLoopCount(-1);
    connect(_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

// Aborts while the members still exist, because abort() emits finished and that can run _finish on
// this object.
CaptchaImage::~CaptchaImage() {
    if (_reply)
        _reply->abort();
}

void CaptchaImage::load(const QString &address) {
    if (_reply)
        _reply->abort();
    // Cleared after the abort, since _finish may have run for the old reply inside that call.
    _pixmap = QPixmap();
    _progress = -1;
    const QUrl url(address);
    // Only a web address is fetched; anything else cannot be a captcha.
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) ||
        url.host().isEmpty()) {
        // An address such as "captcha.png" has no scheme, so it fails here without any request.
        _setStatus(Status::Failed);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A transfer that stalls for 30 seconds is aborted and arrives in _finish as an error.
    request.setTransferTimeout(30000);
    QNetworkReply *reply = _network->get(request);
    _reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (reply != _reply)
            return;
        // Exactly 2097152 bytes still pass; one more aborts the reply, which ends as Failed.
        if (received > kMaxBytes) {
            reply->abort();
            return;
        }
        // The total is -1 when the server gives no length, and then the share stays unknown. With
        // 512 of 2048 bytes it is 0.25.
        _progress = total > 0 ? double(received) / double(total) : -1;
        update();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { _finish(reply); });
    _setStatus(Status::Loading);
}

void CaptchaImage::_finish(QNetworkReply *reply) {
    // Deferred because this runs inside the reply's own signal, and done before the check so that
    // replaced replies are freed too.
    reply->deleteLater();
    if (reply != _reply)
        return;
    _reply = nullptr;
    // A reply without an HTTP status gives 0 here and so counts as failed.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QPixmap pixmap;
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        pixmap.loadFromData(reply->readAll());
    // Network errors, other statuses and data that does not decode all meet here as a null pixmap.
    if (pixmap.isNull()) {
        _setStatus(Status::Failed);
        return;
    }
    _pixmap = pixmap;
    _setStatus(Status::Loaded);
}

void CaptchaImage::_setStatus(Status status) {
    _status = status;
    if (status == Status::Loading)
        _spin->start();
    else
        _spin->stop();
    // Listeners are told last, so they already see the new status.
    update();
    emit statusChanged();
}

void CaptchaImage::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (_status) {
    case Status::Loaded: {
        // Fits the picture inside the widget, enlarging small ones. In a 200 by 50 widget a 300 by
        // 100 picture becomes 150 by 50, drawn 25 from the left.
        const QSize size = _pixmap.size().scaled(width(), height(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.drawPixmap(target, _pixmap);
        break;
    }
    case Status::Failed:
        painter.setPen(QColor(Qt::red));
        painter.setFont(StyleConstants::textSubTitle().font);
        painter.drawText(rect(), Qt::AlignCenter, failureText());
        break;
    case Status::Loading: {
        const int side = 28;
        const QRectF ring((width() - side) / 2.0, (height() - side) / 2.0, side, side);
        painter.setPen(QPen(StyleConstants::fieldOutline(), 3));
        painter.drawEllipse(ring);
        painter.setPen(QPen(StyleConstants::pink(), 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. A
        // known share starts at the top and runs clockwise: 0.25 gives a span of -1440, a quarter
        // turn. Otherwise a quarter arc circles with the animation.
        if (_progress >= 0)
            painter.drawArc(ring, 90 * 16, -int(_progress * 360 * 16));
        else
            painter.drawArc(ring, -_spin->currentValue().toInt() * 16, 90 * 16);
        break;
    }
    }
}

#include "moc_captcha_image.cpp"
