/*
 * Draws one collection as a card and opens its titles on a click. The centred image, title and
 * count sit in a layout, while the blurred copy of the image and the dark shade lie outside it and
 * are sized by resizeEvent. A click becomes a search opening that is run from the event loop.
 */
#include "ui/pages/collection/collection_card.h"
#include "ui/navigation/intent_guard.h"

#include "ui/controls/network_image.h"
#include "ui/pages/collection/collection_parts.h"
#include "ui/pages/home/home_links.h"
#include "ui/style/style_constants.h"

#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

CollectionCard::CollectionCard(CollectionArchiveDataModel::Result entry, QWidget *parent)
    : QWidget(parent), _entry(std::move(entry)) {
    setObjectName(QStringLiteral("CollectionCard"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(cardHeight);
    const QString image = _entry.image.value_or(QString());
    _backdrop = new NetworkImage(this);
    _backdrop->setSource(image);
    _backdrop->setCornerRadius(16);
    // A graphics effect covers the whole widget it is set on, hence a separate image widget for
    // the background; the sharp one stays unblurred.
    auto *blur = new QGraphicsBlurEffect(_backdrop);
    blur->setBlurRadius(3);
    _backdrop->setGraphicsEffect(blur);
    _shade = new QWidget(this);
    _shade->setAttribute(Qt::WA_StyledBackground);
    _shade->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77); border-radius: 16px;"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 16, 12, 16);
    column->setSpacing(10);
    _image = new NetworkImage(this);
    _image->setFixedSize(100, 130);
    _image->setCornerRadius(10);
    _image->setSource(image);
    column->addWidget(_image, 0, Qt::AlignHCenter);
    // Starts empty, because the text depends on the card's width and is filled in by resizeEvent.
    _title = plainLabel(QString(), StyleConstants::textTitle(), this);
    _title->setObjectName(QStringLiteral("collectionTitle"));
    _title->setAlignment(Qt::AlignCenter);
    column->addWidget(_title);
    _count = plainLabel(countText(_entry), StyleConstants::textCaptionBold(), this);
    _count->setObjectName(QStringLiteral("collectionCount"));
    _count->setAlignment(Qt::AlignCenter);
    _count->setStyleSheet(QStringLiteral("QLabel { color: white; border: 1px solid rgba(255, 255, 255, 150); "
                                         "border-radius: 8px; padding: 4px 10px; background: transparent; }"));
    column->addWidget(_count, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QString CollectionCard::countText(const CollectionArchiveDataModel::Result &entry) {
    return QStringLiteral("تعداد فیلم") + QLatin1Char(':') + QString::number(entry.count.value_or(0));
}

void CollectionCard::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _backdrop->setGeometry(rect());
    _shade->setGeometry(rect());
    // The order from the bottom up is backdrop, shade, image, so the shade darkens the backdrop
    // and not the sharp image.
    _backdrop->lower();
    _shade->stackUnder(_image);
    // One line: a long title is cut with an ellipsis, never wrapped.
    const QString title = _entry.title.value_or(QString());
    // The 28 covers the side margins of 12 each and 4 to spare: a card 200 wide leaves 172 for the
    // title. The full title is taken from _entry each time, so widening the card brings cut text
    // back.
    _title->setText(_title->fontMetrics().elidedText(title, Qt::ElideRight, std::max(0, width() - 28)));
}

void CollectionCard::mouseReleaseEvent(QMouseEvent *event) {
    // Releasing outside the card cancels the click. The guard comes last, so it is asked only
    // about real clicks.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !IntentGuard::accept())
        return;
    SearchOpening opening;
    opening.params.insert(QStringLiteral("collection_id"), _entry.id ? QString::number(*_entry.id) : QString());
    opening.title = _entry.title.value_or(QString());
    // The lambda holds its own copy of the opening and nothing of the card, so it still works if
    // the card is deleted first.
    QTimer::singleShot(0, [opening] { HomeLinks::openSearch(opening); });
}

#include "moc_collection_card.cpp"
