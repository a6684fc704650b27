#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;
class QVariantAnimation;

// The captcha picture: fetched afresh on every load (never from a cache), a
// circular progress indicator while it arrives (a filled arc when the size
// is known), and "خطا در بارگذاری تصویر" in red when it cannot be shown.
class CaptchaImage : public QWidget {
    Q_OBJECT
public:
    enum class Status { Loading, Loaded, Failed };
    static constexpr int kHeight = 50;
    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;

    explicit CaptchaImage(QWidget *parent = nullptr);
    ~CaptchaImage() override;

    void load(const QString &address);
    Status status() const { return _status; }
    // Share of the picture received, or a negative value while unknown.
    double progress() const { return _progress; }
    static QString failureText() { return QStringLiteral("خطا در بارگذاری تصویر"); }

    QSize sizeHint() const override { return {200, kHeight}; }

signals:
    void statusChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _finish(QNetworkReply *reply);
    void _setStatus(Status status);

    QNetworkAccessManager *_network;
    QPointer<QNetworkReply> _reply;
    QVariantAnimation *_spin;
    Status _status = Status::Loading;
    double _progress = -1;
    QPixmap _pixmap;
};
