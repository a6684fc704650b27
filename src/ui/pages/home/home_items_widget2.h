#pragma once

#include "core/home/title_summary.h"

#include <QScrollArea>

// A horizontal row of title tiles (320 high): posters 206 high, titles
// shortened to 40 characters on one line, no genres in the hover panel.
class HomeItemsWidget2 : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int stripHeight = 320;
    explicit HomeItemsWidget2(const QList<TitleSummary> &list, QWidget *parent = nullptr);
};
