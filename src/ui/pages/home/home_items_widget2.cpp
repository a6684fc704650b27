/*
 * Fills its scroll area through the strip function shared with HomeItemsWidget1, choosing the
 * compact tiles.
 */
#include "ui/pages/home/home_items_widget2.h"

#include "ui/pages/home/home_item_tile.h"

namespace HomeItemsStrip {
// Declared by hand, so it must keep the same signature as the definition or linking fails.
void fill(QScrollArea *area, const QList<TitleSummary> &list, HomeItemTile::Variant variant, int height);
}

HomeItemsWidget2::HomeItemsWidget2(const QList<TitleSummary> &list, QWidget *parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("homeItemsWidget2"));
    HomeItemsStrip::fill(this, list, HomeItemTile::Variant::Compact2, stripHeight);
}

#include "moc_home_items_widget2.cpp"
