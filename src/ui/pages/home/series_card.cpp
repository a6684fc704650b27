/*
 * Lays out one title as a fixed-width column and opens its page on a click. The badges and the
 * hover panel are children of the cover, so they lie on the picture, while the texts follow below
 * it. Enter and leave events of the whole card drive the hover panel, so it also reacts when the
 * pointer is over the texts.
 */
#include "ui/pages/home/series_card.h"
#include "ui/navigation/intent_guard.h"

#include "core/home/home_text.h"
#include "ui/controls/network_image.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/home/home_parts.h"
#include "ui/pages/home/hover_panel.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

SeriesCard::SeriesCard(const TitleSummary &item, QWidget *parent) : QWidget(parent), _item(item) {
    setObjectName(QStringLiteral("seriesCard"));
    setFixedWidth(300);
    setCursor(Qt::PointingHandCursor);
    // Fixed left to right, so the dub and sub badges stay on the left and the online badge on the
    // right in a right-to-left window too.
    setLayoutDirection(Qt::LeftToRight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto *cover = new NetworkImage(this);
    cover->setCornerRadius(14);
    cover->setFixedSize(300, 170);
    cover->setSource(item.cover);
    column->addWidget(cover);
    auto *badges = new QHBoxLayout;
    badges->setContentsMargins(8, 8, 8, 8);
    badges->setSpacing(4);
    if (item.dub)
        badges->addWidget(HomeParts::badge(HomeParts::Badge::Dub, cover));
    if (item.sub)
        badges->addWidget(HomeParts::badge(HomeParts::Badge::Sub, cover));
    badges->addStretch();
    if (item.onlineplay)
        badges->addWidget(HomeParts::badge(HomeParts::Badge::Online, cover));
    auto *overCover = new QVBoxLayout(cover);
    overCover->setContentsMargins(0, 0, 0, 0);
    overCover->addLayout(badges);
    overCover->addStretch();

    // The panel is in no layout: it is given the cover's full 300 by 170 by hand and raised above
    // the badges made before it.
    _hover = new HoverPanel(item.plot, {}, false, cover);
    _hover->setGeometry(0, 0, 300, 170);
    _hover->raise();

    auto *update = HomeParts::label(item.update, StyleConstants::textCaptionSemiWhite(), this);
    update->setLayoutDirection(Qt::RightToLeft);
    // Qt mirrors AlignLeft in a right-to-left label, so the note sits at the right edge.
    update->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(update);
    auto *title = HomeParts::latinLabel(HomeText::processText35(item.titleEn), StyleConstants::textSubTitleBold(), 1, this);
    title->setObjectName(QStringLiteral("title"));
    column->addWidget(title);
    column->addWidget(HomeParts::scoreLine(item.starRate, item.imdbRate, this));
}

void SeriesCard::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    _hover->setHovered(true);
}

void SeriesCard::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    _hover->setHovered(false);
}

void SeriesCard::mouseReleaseEvent(QMouseEvent *event) {
    // A release also arrives here when the press began on the card and the pointer has since left
    // it, hence the rect check. The guard is asked last, so it sees only real clicks.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !IntentGuard::accept())
        return;
    // The id is copied because the handler runs from the event loop, when the card may already be
    // gone.
    const QString id = _item.id;
    QTimer::singleShot(0, [id] { HomeLinks::openTitle(id); });
}

#include "moc_series_card.cpp"
