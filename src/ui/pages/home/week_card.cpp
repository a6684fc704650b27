/*
 * Stacks a poster, a one-line title and the release text in a narrow fixed-width column. Only the
 * title's id is kept, as the click handler needs nothing else.
 */
#include "ui/pages/home/week_card.h"
#include "ui/navigation/intent_guard.h"

#include "ui/controls/network_image.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/home/home_parts.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

WeekCard::WeekCard(const TitleSummary &item, QWidget *parent) : QWidget(parent), _id(item.id) {
    setObjectName(QStringLiteral("weekCard"));
    setFixedWidth(150);
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *poster = new NetworkImage(this);
    poster->setCornerRadius(32);
    poster->setFixedSize(150, 150);
    poster->setSource(item.poster);
    column->addWidget(poster);
    auto *title = HomeParts::latinLabel(item.titleEn, StyleConstants::textSubTitleBold(), 1, this);
    // The text is cut to the card's 150 pixels. It is measured with the label's own font, so the
    // label has to exist first.
    title->setText(title->fontMetrics().elidedText(item.titleEn, Qt::ElideRight, 150));
    column->addWidget(title);
    auto *release = HomeParts::label(item.release, StyleConstants::style(StyleConstants::Yekan::Regular, 12, QColor(0x9E, 0x9E, 0x9E)), this);
    release->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(release);
    // Spare height goes below the texts, so cards in a taller row stay aligned at the top.
    column->addStretch();
}

void WeekCard::mouseReleaseEvent(QMouseEvent *event) {
    // Only a left release inside the card gets as far as the guard, so a press dragged off the
    // card opens nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !IntentGuard::accept())
        return;
    // The copied id stays valid if the card is deleted before the event loop runs the handler.
    const QString id = _id;
    QTimer::singleShot(0, [id] { HomeLinks::openTitle(id); });
}

#include "moc_week_card.cpp"
