/*
 * Lays out a row's heading and connects its buttons. The constructor places the optional icon and
 * the title, followed by a stretch, and the add functions append after that stretch, so their call
 * order is the order on screen. Arrow clicks animate the given scroll bar, while the view-all
 * button only emits a signal for the owner to handle.
 */
#include "ui/pages/home/home_row_header.h"

#include "ui/pages/home/home_parts.h"
#include "ui/style/style_constants.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

HomeRowHeader::HomeRowHeader(const QString &title, const QString &iconAsset, QWidget *parent)
    : QWidget(parent), _row(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("homeRowHeader"));
    _row->setContentsMargins(24, 8, 24, 8);
    _row->setSpacing(8);
    if (!iconAsset.isEmpty())
        _row->addWidget(HomeParts::icon(iconAsset, 22, this));
    auto *label = HomeParts::label(title, StyleConstants::textSemiHeader(), this);
    label->setObjectName(QStringLiteral("rowTitle"));
    _row->addWidget(label);
    _row->addStretch();
}

// The target counts from where the bar is now, even during an animation: a click at 100 on the way
// to 300 aims for 400, not 600. A null bar is ignored.
void HomeRowHeader::scroll(QScrollBar *bar, int delta) {
    if (bar)
        HomeParts::animateScroll(bar, bar->value() + delta, scrollMs);
}

void HomeRowHeader::addArrows(QScrollBar *bar) {
    // arrowButton returns a QWidget, so the cast is needed to reach clicked; it succeeds because
    // the widget is a QPushButton.
    auto *right = qobject_cast<QAbstractButton *>(HomeParts::arrowButton(false, this));
    auto *left = qobject_cast<QAbstractButton *>(HomeParts::arrowButton(true, this));
    right->setObjectName(QStringLiteral("arrowBack"));
    left->setObjectName(QStringLiteral("arrowOn"));
    // The lambdas keep the raw pointer, so the bar must live as long as the buttons can be
    // clicked.
    connect(right, &QAbstractButton::clicked, this, [bar] { scroll(bar, -scrollStep); });
    connect(left, &QAbstractButton::clicked, this, [bar] { scroll(bar, scrollStep); });
    _row->addWidget(right);
    _row->addWidget(left);
}

void HomeRowHeader::addViewAll(const QString &label) {
    auto *button = new QPushButton(label, this);
    button->setObjectName(QStringLiteral("viewAll"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(StyleConstants::textButton().font);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #FF437E; background: transparent; border: 1px solid "
                                         "#FF437E; border-radius: 8px; padding: 4px 12px; }"));
    connect(button, &QPushButton::clicked, this, &HomeRowHeader::viewAllClicked);
    _row->addWidget(button);
}

void HomeRowHeader::addTrailing(QWidget *widget) { _row->addWidget(widget); }

#include "moc_home_row_header.cpp"
