#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QVariantAnimation;

// A picture from the network (poster, cover, portrait). It asks the
// process-wide ImageLoader for the image decoded at the size it is shown
// (times the screen's pixel ratio), turns a small pink spinner while it
// waits and shows the pink error symbol when the address is empty, is not an
// http(s) address, or does not give an image.
class NetworkImage : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Cover, Contain };

    explicit NetworkImage(QWidget *parent = nullptr);
    ~NetworkImage() override;

    void setSource(const QString &url); // empty or failing address -> the pink error symbol
    void setFit(Fit fit);               // default Cover
    void setCornerRadius(int radius);   // default 0
    QString source() const;
    int cornerRadius() const { return _radius; }
    Fit fit() const { return _fit; }
    bool isLoaded() const;
    bool hasFailed() const;

    // The decoded image currently shown (null while loading or failed); a
    // covering one has its corners already rounded.
    QImage image() const { return _image; }

signals:
    void loaded();
    void failed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class Status { Idle, Loading, Loaded, Failed };
    void _scheduleRequest();
    void _request();
    void _setStatus(Status status);
    void _paintSpinner(QPainter &painter);
    void _paintError(QPainter &painter);

    QString _source;
    Fit _fit = Fit::Cover;
    int _radius = 0;
    Status _status = Status::Idle;
    QImage _image;
    QSize _requestedPixels;
    quint64 _ticket = 0;
    bool _requestScheduled = false;
    QVariantAnimation *_spin = nullptr;
};
