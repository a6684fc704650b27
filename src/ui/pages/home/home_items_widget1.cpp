/*
 * Fills a scroll area with a single row of title tiles. The fill function does the work and has
 * external linkage, so HomeItemsWidget2 uses it too with its own variant and height.
 */
#include "ui/pages/home/home_items_widget1.h"

#include "ui/controls/custom_scroll_behavior.h"
#include "ui/pages/home/home_item_tile.h"

#include <QHBoxLayout>

namespace HomeItemsStrip {
// Fills a strip of tiles, 8 apart.
void fill(QScrollArea *area, const QList<TitleSummary> &list, HomeItemTile::Variant variant, int height) {
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setFixedHeight(height);
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *content = new QWidget;
    // The content starts without a parent; setWidget below hands it to the scroll area, which then
    // owns it and the tiles.
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    for (const TitleSummary &item : list)
        row->addWidget(new HomeItemTile(item, variant, content));
    // The resizable content grows to the viewport, and this stretch takes the spare width, so a
    // short list keeps its 8-pixel gaps.
    row->addStretch();
    area->setWidget(content);
    MyCustomScrollBehavior::apply(area);
}
} // namespace HomeItemsStrip

HomeItemsWidget1::HomeItemsWidget1(const QList<TitleSummary> &list, QWidget *parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("homeItemsWidget1"));
    HomeItemsStrip::fill(this, list, HomeItemTile::Variant::Wide1, stripHeight);
}

#include "moc_home_items_widget1.cpp"
