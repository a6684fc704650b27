#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace rlottie {
class Animation;
}

// Plays a Lottie animation from the bundled assets (e.g.
// "assets/anims/loading.json") in a loop. The view is as high as asked and as
// wide as the animation's proportions make it; frames are rendered at that
// size with rlottie. It advances only while visible: hiding it stops the
// timer, showing it again resumes from the first frame.
class LottieView : public QWidget {
    Q_OBJECT

public:
    LottieView(const QString &assetName, int height, QWidget *parent = nullptr);
    ~LottieView() override;

    QString assetName() const { return _assetName; }
    // False when the asset is missing or is not an animation rlottie can read.
    bool isValid() const { return bool(_animation); }

    int frameCount() const;
    double frameRate() const;
    // The animation's own canvas size.
    QSize naturalSize() const { return _natural; }
    int displayHeight() const { return _height; }
    void setDisplayHeight(int height);

    bool isPlaying() const { return _timer.isActive(); }
    int currentFrame() const { return _frame; }
    // The picture last shown (premultiplied ARGB, device pixels).
    QImage currentImage() const { return _image; }
    // Renders one frame at a size in device pixels; a null image when invalid.
    QImage renderFrame(int frame, const QSize &size) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void frameChanged(int frame);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _tick();
    void _renderCurrent();

    QString _assetName;
    int _height;
    std::unique_ptr<rlottie::Animation> _animation;
    QSize _natural;
    QTimer _timer;
    QElapsedTimer _clock;
    int _frame = -1;
    QImage _image;
};
