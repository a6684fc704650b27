#pragma once

class QScrollArea;
class QWidget;

// A vertically scrolling area on the page's own background: no frame, no
// horizontal bar, a slim dark vertical bar, the content as wide as the area.
// Forms and lists that hold text fields use it (dragging there selects text).
QScrollArea *makeSlimScrollArea(QWidget *parent);
