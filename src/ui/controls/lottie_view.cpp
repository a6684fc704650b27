/*
 * Loads a Lottie animation once, then draws it frame by frame as the widget's content. Showing the
 * widget restarts the clock and the timer; each tick works out the frame due from the elapsed
 * time, renders it into the cached image and asks for a repaint, which merely copies that image.
 * Without a loaded animation the widget keeps its size but neither plays nor paints.
 */
#include "lottie_view.h"

#include "ui/resources/assets.h"

#include <QFile>
#include <QPainter>
#include <cmath>
#include <rlottie.h>

LottieView::LottieView(const QString &assetName, int height, QWidget *parent)
    : QWidget(parent), _assetName(assetName), _height(height) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFile file(Assets::path(assetName));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.readAll();
        _animation = rlottie::Animation::loadFromData(std::string(data.constData(), size_t(data.size())),
                                                      assetName.toStdString());
    }
    if (_animation) {
        size_t w = 0, h = 0;
        _animation->size(w, h);
        _natural = QSize(int(w), int(h));
        // Dropping an animation without frames or area keeps later code sound: _tick() takes a
        // remainder by the frame count and renderFrame() subtracts one from it.
        if (_natural.isEmpty() || _animation->totalFrame() == 0)
            _animation.reset();
    }
    if (!_animation)
        qWarning("Animation %s could not be loaded", qPrintable(assetName));
    _timer.setTimerType(Qt::PreciseTimer);
    const double fps = frameRate();
    // 60 frames a second give 1000 / 60, rounded to 17 ms; without a rate the interval is 33 ms.
    _timer.setInterval(fps > 0 ? std::max(1, int(std::lround(1000.0 / fps))) : 33);
    connect(&_timer, &QTimer::timeout, this, &LottieView::_tick);
    setFixedSize(sizeHint());
}

// Defined here because the unique_ptr needs the complete rlottie::Animation, which the header only
// declares.
LottieView::~LottieView() = default;

int LottieView::frameCount() const { return _animation ? int(_animation->totalFrame()) : 0; }

double LottieView::frameRate() const { return _animation ? _animation->frameRate() : 0.0; }

void LottieView::setDisplayHeight(int height) {
    _height = height;
    setFixedSize(sizeHint());
}

QSize LottieView::sizeHint() const {
    if (_natural.isEmpty())
        return {_height, _height};
    // A 512 × 256 canvas shown 100 high becomes 200 wide; very narrow ones keep at least one
    // pixel.
    const int width = int(std::lround(double(_height) * _natural.width() / _natural.height()));
    return {std::max(1, width), _height};
}

QImage LottieView::renderFrame(int frame, const QSize &size) const {
    if (!_animation || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The surface writes straight into the image's memory, so the image must outlive the
    // synchronous render below.
    rlottie::Surface surface(reinterpret_cast<uint32_t *>(image.bits()), size_t(image.width()),
                             size_t(image.height()), size_t(image.bytesPerLine()));
    const size_t last = _animation->totalFrame() - 1;
    _animation->renderSync(std::min(size_t(std::max(frame, 0)), last), surface);
    return image;
}

void LottieView::_renderCurrent() {
    const qreal dpr = devicePixelRatioF();
    // At a ratio of 1.5 a 100 × 100 widget gets 150 × 150 pixels, and the ratio set next makes
    // them cover 100 × 100 again.
    _image = renderFrame(_frame, (QSizeF(size()) * dpr).toSize());
    _image.setDevicePixelRatio(dpr);
    update();
}

void LottieView::_tick() {
    if (!_animation)
        return;
    // The frame follows the clock, so a late timer skips frames instead of
    // slowing the animation down.
    const double fps = frameRate();
    const qint64 total = qint64(_animation->totalFrame());
    // At 30 frames a second and 60 frames in all, 2500 ms give 75, which wraps to frame 15.
    const qint64 frame = qint64(std::floor(_clock.elapsed() * fps / 1000.0)) % total;
    if (int(frame) == _frame && !_image.isNull())
        return;
    _frame = int(frame);
    _renderCurrent();
    emit frameChanged(_frame);
}

void LottieView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!_animation)
        return;
    _clock.start();
    // With -1 the direct _tick() renders and reports a frame at once, before the first timeout.
    // The clock has to be running by then.
    _frame = -1;
    _tick();
    _timer.start();
}

void LottieView::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    _timer.stop();
}

void LottieView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Before the first show the frame is -1 and there is nothing to render again.
    if (_animation && _frame >= 0)
        _renderCurrent();
}

void LottieView::paintEvent(QPaintEvent *) {
    if (_image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), _image);
}

#include "moc_lottie_view.cpp"
