/*
 * Builds scroll areas with one shared look, and a variant that nests a grid and a stretch inside
 * the scrolled widget; parents own everything returned.
 */
#include "ui/controls/slim_scroll_area.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

QScrollArea *makeSlimScrollArea(QWidget *parent) {
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // Without this the content would keep its own size instead of following the viewport's width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }"
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: #303032; border-radius: 3px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    return scroll;
}

SlimGridArea makeSlimGridArea(QWidget *parent, int gap) {
    QScrollArea *scroll = makeSlimScrollArea(parent);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0); // room for the slim bar
    auto *grid = new QGridLayout();
    grid->setSpacing(gap);
    column->addLayout(grid);
    column->addStretch(1);
    // The scroll area takes ownership here; the layout is already installed, since content laid
    // out afterwards might not show.
    scroll->setWidget(content);
    return {scroll, content, grid};
}
