#pragma once

#include <QStringList>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

// The translucent dark panel that fades in over a tile while the pointer is
// over it (150 ms each way): the plot, centred, at most 6 lines, and
// optionally one line of genre labels.
class HoverPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int fadeMs = 150;

    HoverPanel(const QString &plot, const QStringList &genres, bool showGenres, QWidget *parent);

    void setHovered(bool hovered);
    qreal opacity() const;
    bool hovered() const { return _hovered; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QGraphicsOpacityEffect *_effect;
    QPropertyAnimation *_fade;
    bool _hovered = false;
};
