/*
 * Lays the episode cells out in equal columns and rearranges them when the window's width calls
 * for another column count.
 */
#include "ui/pages/download_picker/episode_grid.h"

#include "ui/style/style_constants.h"

#include <QGridLayout>

EpisodeGrid::EpisodeGrid(QList<QWidget *> cells, QWidget *parent)
    : QWidget(parent), _cells(std::move(cells)), _grid(new QGridLayout(this)) {
    setObjectName(QStringLiteral("episodeGrid"));
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(kSpacing);
    for (QWidget *cell : _cells)
        cell->setParent(this);
    _arrange(columnsFor(window()->width()));
}

int EpisodeGrid::columnsFor(int windowWidth) {
    // At least one column, because _arrange divides by this number.
    return qMax(1, StyleConstants::calculateItemsCount(windowWidth, false, false, true));
}

void EpisodeGrid::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int wanted = columnsFor(window()->width());
    // The cells are laid out again only when the count changes, not on each resize step.
    if (wanted != _columns)
        _arrange(wanted);
}

void EpisodeGrid::_arrange(int columns) {
    _columns = columns;
    for (QWidget *cell : _cells)
        _grid->removeWidget(cell);
    // QGridLayout keeps its old columns, so going from 4 to 2 would leave stretch on the two empty
    // ones.
    for (int c = 0; c < _grid->columnCount(); ++c)
        _grid->setColumnStretch(c, 0);
    for (qsizetype i = 0; i < _cells.size(); ++i)
        _grid->addWidget(_cells[i], int(i / columns), int(i % columns));
    // Equal columns, also when the last row is short.
    for (int c = 0; c < columns; ++c)
        _grid->setColumnStretch(c, 1);
}

#include "moc_episode_grid.cpp"
