#pragma once

#include <QWidget>

class NetworkImage;
class QGraphicsOpacityEffect;
class QLabel;

// One episode of the season chooser: the title's poster (48 × 48) and the
// episode's title on one line. A watched episode is dimmed and its poster
// carries an eye. The tile's fade-in is driven from outside.
class EpisodeTile : public QWidget {
    Q_OBJECT
public:
    static constexpr double watchedOpacity = 0.45;

    EpisodeTile(int index, QWidget *parent = nullptr);

    void setEpisode(const QString &poster, const QString &title, bool watched);
    int index() const { return _index; }
    QString title() const { return _title; }
    bool isWatched() const { return _watched; }
    // The share of the fade-in reached (0 hidden, 1 fully in).
    void setFade(double fade);
    // The opacity the tile is drawn with: its fade, dimmed when watched.
    double opacity() const;

signals:
    void pressed(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _applyOpacity();
    void _elide();

    int _index;
    QString _title;
    bool _watched = false;
    double _fade = 1.0;
    NetworkImage *_poster;
    QWidget *_eye;
    QLabel *_label;
    QGraphicsOpacityEffect *_effect = nullptr;
};
