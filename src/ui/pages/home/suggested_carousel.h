#pragma once

#include "core/home/title_summary.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class NetworkImage;

// The suggested carousel: the selected title's cover as a darkened
// backdrop, a vertical strip of thumbnails (the selected one framed in
// pink), the selected title's details with its "مشاهده" button, and the
// next/previous arrows. The selection is the app-wide state cell
// selectedSuggestedMoviesItemProvider.
class SuggestedCarousel : public QWidget {
    Q_OBJECT
public:
    explicit SuggestedCarousel(const QList<TitleSummary> &suggested, QWidget *parent = nullptr);

    QScrollArea *thumbnailStrip() const { return _strip; }
    void next();
    void previous();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _show();

    QList<TitleSummary> _items;
    NetworkImage *_backdrop;
    QWidget *_shade;
    QScrollArea *_strip;
    QList<QWidget *> _thumbnails;
    QLabel *_title;
    QLabel *_imdb;
    QLabel *_plot;
};
