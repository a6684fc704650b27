/*
 * Builds one fixed-width tile for a title and turns a click on it into navigation. The constructor
 * stacks poster, caption, title and score line in a column, then lays a hover panel over them. The
 * static helpers turn the item and variant into texts and poster height, so they can be called
 * without a tile. Enter and leave events drive the panel's fade, and a release hands the stored
 * item's id to HomeLinks.
 */
#include "ui/pages/home/home_item_tile.h"
#include "ui/navigation/intent_guard.h"

#include "core/home/home_text.h"
#include "ui/controls/network_image.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/home/home_parts.h"
#include "ui/pages/home/hover_panel.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

QString HomeItemTile::caption(const TitleSummary &item, Variant variant) {
    const QString released = QStringLiteral("(") + item.release + QStringLiteral(")");
    // The two variants test different things: Wide1 asks isSeries(), while Compact2 compares type
    // with "movie", so there any other type shows the update text. A release of "2021" is shown as
    // "(2021)".
    if (variant == Variant::Wide1)
        return item.isSeries() ? item.update : released;
    return item.type == QLatin1String("movie") ? released : item.update;
}

QString HomeItemTile::title(const TitleSummary &item, Variant variant) {
    return variant == Variant::Wide1 ? HomeText::processText60(item.titleEn) : HomeText::processText40(item.titleEn);
}

// Only a series in Wide1 gets the lower poster, 196 instead of 206.
int HomeItemTile::posterHeight(const TitleSummary &item, Variant variant) {
    return variant == Variant::Wide1 && item.isSeries() ? 196 : 206;
}

HomeItemTile::HomeItemTile(const TitleSummary &item, Variant variant, QWidget *parent) : QWidget(parent), _item(item) {
    setObjectName(QStringLiteral("homeItemTile"));
    setFixedWidth(tileWidth);
    setCursor(Qt::PointingHandCursor);
    setLayoutDirection(Qt::LeftToRight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(5, 0, 5, 0);
    column->setSpacing(4);

    auto *poster = new NetworkImage(this);
    poster->setObjectName(QStringLiteral("poster"));
    poster->setCornerRadius(12);
    poster->setFixedSize(140, posterHeight(item, variant));
    poster->setSource(item.poster);
    column->addWidget(poster);
    // The badge layout sits on the poster itself, so the badges are drawn over the image and take
    // no height from the column.
    auto *badges = new QVBoxLayout(poster);
    badges->setContentsMargins(6, 6, 6, 6);
    badges->setSpacing(2);
    if (item.onlineplay)
        badges->addWidget(HomeParts::badge(HomeParts::Badge::Online, poster));
    if (item.dub)
        badges->addWidget(HomeParts::badge(HomeParts::Badge::Dub, poster));
    if (item.sub)
        badges->addWidget(HomeParts::badge(HomeParts::Badge::Sub, poster));
    badges->addStretch();
    badges->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const int captionLines = variant == Variant::Wide1 ? 2 : 1;
    auto *captionLabel = HomeParts::label(caption(item, variant), StyleConstants::textCaptionSemiWhite(), this);
    captionLabel->setObjectName(QStringLiteral("caption"));
    captionLabel->setWordWrap(captionLines > 1);
    captionLabel->setLayoutDirection(Qt::RightToLeft);
    captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    captionLabel->setMaximumHeight(captionLabel->fontMetrics().lineSpacing() * captionLines + 2);
    column->addWidget(captionLabel);

    auto *titleLabel = HomeParts::latinLabel(title(item, variant), StyleConstants::textSubTitleBold(),
                                             variant == Variant::Wide1 ? 2 : 1, this);
    titleLabel->setObjectName(QStringLiteral("title"));
    column->addWidget(titleLabel);
    column->addWidget(HomeParts::scoreLine(item.starRate, item.imdbRate, this));
    column->addStretch();

    // The panel is left out of the column layout so that it can cover the whole tile; resizeEvent
    // gives it its geometry.
    _hover = new HoverPanel(item.plot, item.genres, variant == Variant::Wide1, this);
    _hover->raise();
}

void HomeItemTile::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _hover->setGeometry(rect());
}

void HomeItemTile::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    _hover->setHovered(true);
}

void HomeItemTile::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    _hover->setHovered(false);
}

void HomeItemTile::mouseReleaseEvent(QMouseEvent *event) {
    // The guard comes last in the condition, so it is consulted only for a left-button release
    // inside the tile. Dragging off the tile before releasing opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && IntentGuard::accept())
        HomeLinks::openTitle(_item.id);
}

#include "moc_home_item_tile.cpp"
