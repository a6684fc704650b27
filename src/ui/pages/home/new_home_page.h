#pragma once

#include "core/home/home_row_layout.h"
#include "core/models/splash_data_model.h"
#include "core/state/query.h"

#include <QMap>
#include <QWidget>

class QScrollArea;
class QScrollBar;
class QVBoxLayout;
class SuggestedCarousel;

// The home page: the suggested carousel on top, then one row per entry of
// the start-up record's home rows, in the service's order. It shows the
// loading view while the record loads and the empty view when it fails.
class NewHomePage : public QWidget {
    Q_OBJECT
public:
    explicit NewHomePage(QWidget *parent = nullptr);

    // The page's vertical scroll area (null until the record is there).
    QScrollArea *scrollArea() const { return _scroll; }
    // The strip each arrow-scrolling kind drives (the first row of a kind
    // keeps the page's position for that kind).
    QScrollBar *stripPosition(HomeScrollStrip strip) const { return _positions.value(strip); }
    SuggestedCarousel *carousel() const { return _carousel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _rebuild();
    QWidget *_buildRowsByApiOrder(const SplashDataModel &record, QWidget *parent);
    QWidget *_buildRow(const HomeRowPlan &plan, const HomeRow &row, QWidget *parent);
    int _carouselHeight() const;

    Query<SplashDataModel>::Watch _watch;
    QVBoxLayout *_layout;
    QWidget *_content = nullptr;
    QScrollArea *_scroll = nullptr;
    SuggestedCarousel *_carousel = nullptr;
    QMap<HomeScrollStrip, QScrollBar *> _positions;
};
