/*
 * Lays out the tickets screen: a title bar with the new-ticket button over a list view that takes
 * the remaining height. The page holds no ticket data; on its first show it invalidates the shared
 * list, and the view picks up the replacement by itself.
 */
#include "ui/pages/tickets/tickets_page.h"

#include "core/repositories/tickets/tickets_notifier.h"
#include "ui/controls/svg_icon.h"
#include "ui/pages/tickets/new_ticket_dialog.h"
#include "ui/pages/tickets/ticket_list_view.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TicketsPage::TicketsPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TicketsPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 16);
    column->setSpacing(16);

    auto *bar = new QHBoxLayout();
    auto *title = new QLabel(QStringLiteral("تیکت های من"), this);
    StyleConstants::textSemiHeader().applyTo(title);
    _newTicket = new QPushButton(QStringLiteral("تیکت جدید"), this);
    _newTicket->setObjectName(QStringLiteral("newTicket"));
    _newTicket->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/plus.svg"), QSize(18, 18), 2.0)));
    _newTicket->setFont(StyleConstants::textSubTitleBold().font);
    _newTicket->setCursor(Qt::PointingHandCursor);
    _newTicket->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #FF437E; border: none; "
                                             "border-radius: 10px; padding: 8px 16px; }"));
    connect(_newTicket, &QPushButton::clicked, this, [this] { NewTicketDialog::open(this); });
    bar->addWidget(title);
    bar->addStretch(1);
    bar->addWidget(_newTicket);
    column->addLayout(bar);

    // The true flag travels through each row to openTicket(), which then drops the kept
    // conversation before loading.
    _list = new TicketListView(true, this);
    column->addWidget(_list, 1);
}

void TicketsPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Limits the reload to the first show of this page object; being hidden and shown again keeps
    // the list as it is.
    if (_opened)
        return;
    _opened = true;
    // After the first frame the list is read afresh (the view follows the new one).
    QTimer::singleShot(0, this, [] { ticketsNotifierProvider().invalidate(QString()); });
}

#include "moc_tickets_page.cpp"
