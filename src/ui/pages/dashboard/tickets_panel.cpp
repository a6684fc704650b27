/*
 * Builds a rounded panel with a header row above a ticket list. The panel holds no ticket data
 * itself: showing the tickets is left to TicketListView, and rows() passes on what that list
 * reports. The header's arrow button is the one control wired here, and it leads to TicketsPage.
 */
#include "ui/pages/dashboard/tickets_panel.h"

#include "ui/controls/svg_icon.h"
#include "ui/pages/tickets/ticket_list_view.h"
#include "ui/shell/screen_registry.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TicketsPanel::TicketsPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TicketsPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#TicketsPanel { background: #0D1117; border-radius: 16px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto *header = new QHBoxLayout();
    auto *icon = new QLabel(this);
    icon->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/headset.svg"), QSize(22, 22), 2.0));
    auto *title = new QLabel(QStringLiteral("وضعیت تیکت ها"), this);
    StyleConstants::textTitle().applyTo(title);
    auto *more = new QToolButton(this);
    more->setObjectName(QStringLiteral("ticketsMore"));
    more->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/chevron-left.svg"), QSize(20, 20), 2.0)));
    more->setAutoRaise(true);
    more->setCursor(Qt::PointingHandCursor);
    more->setStyleSheet(QStringLiteral("QToolButton { border: none; background: #1B2129; border-radius: 8px; "
                                       "padding: 4px; }"));
    // The zero timer opens the screen after the click has been fully handled. With the panel as
    // context, nothing opens if the panel is deleted in between.
    connect(more, &QToolButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [] { ScreenRegistry::open(QStringLiteral("TicketsPage")); }); });
    header->addWidget(icon);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(more);
    column->addLayout(header);

    _list = new TicketListView(false, this);
    // The fixed height keeps the panel the same size however many tickets there are, so the
    // dashboard does not shift.
    _list->setFixedHeight(kBodyHeight);
    column->addWidget(_list);
}

QList<QWidget *> TicketsPanel::rows() const { return _list->rows(); }

#include "moc_tickets_panel.cpp"
