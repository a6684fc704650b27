#pragma once

#include "ui/style/style_constants.h"

#include <QGridLayout>
#include <QList>
#include <QWidget>

#include <algorithm>

// Lays tiles out in the grid with the column count of the window's width
// (the house column rule). The tiles themselves stay; only their places
// change, so a resize never rebuilds them. Returns the column count used.
template <typename Tile>
int placeTilesInGrid(QGridLayout *grid, const QList<Tile *> &tiles, const QWidget *page, int previousColumns,
                     bool force) {
    const QWidget *top = page->window();
    const int columns = std::max(1, StyleConstants::calculateItemsCount(top ? top->width() : page->width()));
    if (!force && columns == previousColumns)
        return columns;
    while (QLayoutItem *item = grid->takeAt(0))
        delete item;
    for (int c = 0; c < std::max(previousColumns, columns); ++c)
        grid->setColumnStretch(c, c < columns ? 1 : 0);
    for (int i = 0; i < int(tiles.size()); ++i) {
        grid->addWidget(tiles.at(i), i / columns, i % columns);
        tiles.at(i)->show();
    }
    return columns;
}
