#pragma once

#include <QWidget>

// How much of a title was watched: a bar 5 high, pink on a light grey track,
// always filled from the left.
class WatchedProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 5;

    explicit WatchedProgressBar(QWidget *parent = nullptr);

    // 0 to 1.
    void setShare(double share);
    double share() const { return _share; }
    // The filled part, in the bar's own coordinates.
    QRectF filledRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double _share = 0;
};
