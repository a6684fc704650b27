#pragma once

#include "core/home/title_summary.h"

#include <QScrollArea>

// A horizontal row of title tiles (335 high): posters of series 196 high,
// others 206; titles shortened to 60 characters on two lines; the hover
// panel lists the genres. The home page drives its scroll position with the
// movie row's arrows.
class HomeItemsWidget1 : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int stripHeight = 335;
    explicit HomeItemsWidget1(const QList<TitleSummary> &list, QWidget *parent = nullptr);
};
