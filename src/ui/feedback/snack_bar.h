#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// One floating message bar: a 250-wide rounded box with a white wrapping
// text and an optional action after it. It lives in the window's overlay
// layer (a child of the window, above the screens), keeps its place at the
// window's bottom-left (or top-left) corner when the window resizes, and
// removes itself when its display time is over, whatever became of the
// screen that showed it.
class SnackBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kMargin = 16;
    static constexpr int kRadius = 8;
    static constexpr int kPaddingH = 16;
    static constexpr int kPaddingV = 8;

    SnackBar(QWidget *window, const QString &message, const QColor &color, QWidget *action, bool atTop,
             int durationMs);

    QString message() const;
    QColor color() const { return _color; }
    int durationMs() const { return _durationMs; }
    bool atTop() const { return _atTop; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _place();

    QLabel *_label;
    QColor _color;
    bool _atTop;
    int _durationMs;
};
