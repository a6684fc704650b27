#pragma once

class QScrollArea;
class QWidget;

// A vertically scrolling area on the page's own background: no frame, no
// horizontal bar, a slim dark vertical bar, the content as wide as the area.
// Forms and lists that hold text fields use it (dragging there selects text).
QScrollArea *makeSlimScrollArea(QWidget *parent);

class QGridLayout;

// A slim scroll area whose content is a grid of cells kept at the top (the
// rest of the height stays empty), `gap` apart: the paged grids of titles,
// people and lists.
struct SlimGridArea {
    QScrollArea *scroll;
    QWidget *content;
    QGridLayout *grid;
};
SlimGridArea makeSlimGridArea(QWidget *parent, int gap);
