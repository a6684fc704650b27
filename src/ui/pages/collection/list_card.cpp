/*
 * Draws one list as a clickable rounded card and opens a search for that list's titles when the
 * card is pressed. The constructor fills the labels from the stored Entry, except the title, which
 * stays blank until the first resize because its text is cut to the width of the card. Owner
 * buttons are added on request and only pass their clicks on as signals, so whoever creates the
 * card decides what they do.
 */
#include "ui/pages/collection/list_card.h"
#include "ui/navigation/intent_guard.h"

#include "ui/controls/line_start.h"
#include "ui/pages/collection/collection_parts.h"
#include "ui/pages/home/home_links.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ListCard::ListCard(Entry entry, QWidget *parent) : QWidget(parent), _entry(std::move(entry)) {
    setObjectName(QStringLiteral("ListCard"));
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(CollectionParts::imagesGrid(_entry.images, this), 0, Qt::AlignHCenter);
    _title = plainLabel(QString(), StyleConstants::textTitle(), this);
    _title->setObjectName(QStringLiteral("listTitle"));
    column->addWidget(_title);
    // Builds one row of caption and value and returns the value label for the accessors. The
    // stretch of 1 gives the value all the room the caption leaves.
    auto line = [&](const QString &name, const QString &value, const char *objectName) {
        auto *row = new QHBoxLayout();
        row->setSpacing(6);
        row->addWidget(plainLabel(name, StyleConstants::textCaptionSemiWhite(), this));
        QLabel *v = plainLabel(value, StyleConstants::textCaptionBold(), this);
        v->setObjectName(QString::fromLatin1(objectName));
        alignToLineStart(v);
        row->addWidget(v, 1);
        column->addLayout(row);
        return v;
    };
    _count = line(QStringLiteral("آیتم ها"), QString::number(_entry.count), "listCount");
    _date = line(QStringLiteral("ایجاد"), _entry.date, "listDate");
}

QString ListCard::screenTitle(const Entry &entry) {
    return entry.title.isEmpty() ? QStringLiteral("کالکشن") : entry.title;
}

void ListCard::addOwnerActions() {
    // _edit is set by the first call, so a second one returns here and does not add another row of
    // buttons.
    if (_edit)
        return;
    auto *row = new QHBoxLayout();
    row->setSpacing(6);
    _edit = CollectionParts::outlinedButton(QStringLiteral("ویرایش اطلاعات"), this);
    _edit->setObjectName(QStringLiteral("editList"));
    _items = CollectionParts::outlinedButton(QStringLiteral("ویرایش آیتم ها"), this);
    _items->setObjectName(QStringLiteral("editItems"));
    _delete = CollectionParts::outlinedButton(QStringLiteral("حذف"), this);
    _delete->setObjectName(QStringLiteral("deleteList"));
    connect(_edit, &QPushButton::clicked, this, &ListCard::editRequested);
    connect(_items, &QPushButton::clicked, this, &ListCard::itemsRequested);
    connect(_delete, &QPushButton::clicked, this, &ListCard::deleteRequested);
    row->addWidget(_edit);
    row->addWidget(_items);
    row->addWidget(_delete);
    // The cast holds because the constructor installs a QVBoxLayout on this widget; another kind
    // of layout there would break it.
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

void ListCard::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The text is cut from _entry.title, not from what the label shows, so letters come back when
    // the card grows. The 32 covers the side margins of 14 + 14 and 4 more: a card 200 wide leaves
    // 168 for the title.
    _title->setText(_title->fontMetrics().elidedText(_entry.title, Qt::ElideRight, std::max(0, width() - 32)));
}

void ListCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The inset of half a pixel centres the one-pixel border on the pixel grid, so it is drawn
    // sharp and no part of it falls outside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(path, QColor::fromRgba(0xFF161D27));
    p.setPen(QColor::fromRgba(0xFF303032));
    p.drawPath(path);
}

void ListCard::mouseReleaseEvent(QMouseEvent *event) {
    // Letting go outside the card cancels the press. IntentGuard::accept() stands last, so
    // releases that fail the first two tests never reach it.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !IntentGuard::accept())
        return;
    SearchOpening opening;
    opening.params.insert(QStringLiteral("list_id"), _entry.id);
    opening.title = screenTitle(_entry);
    // The lambda owns a copy of opening and does not touch the card, so it still works if the card
    // is gone by the time the event loop runs it.
    QTimer::singleShot(0, [opening] { HomeLinks::openSearch(opening); });
}

#include "moc_list_card.cpp"
