/*
 * Shows the app-wide tickets list as pressable rows and opens the conversation of the one pressed.
 * The view rebuilds its content from the list's state on each change signal, and again when the
 * notifier it watches is destroyed. A press goes through the intent guard into a coroutine that
 * loads the messages and then pushes the chat page. The row is that coroutine's origin, so a
 * rebuild during the load, which hides and deletes the row, also cancels the navigation.
 */
#include "ui/pages/tickets/ticket_list_view.h"
#include "ui/navigation/intent_guard.h"

#include "core/account/dashboard_rules.h"
#include "core/repositories/tickets/messages_notifier.h"
#include "core/repositories/tickets/tickets_notifier.h"
#include "core/state/busy_indicator.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "ui/controls/dotted_line.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/tickets/chat_page.h"
#include "ui/pages/tickets/status_chip.h"
#include "ui/shell/screens_notifier.h"
#include "ui/style/style_constants.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>

namespace {

class TicketRow : public QWidget {
public:
    TicketRow(const Ticket &ticket, bool fresh, QWidget *parent) : QWidget(parent), _id(ticket.id), _fresh(fresh) {
        setObjectName(QStringLiteral("ticketRow"));
        setCursor(Qt::PointingHandCursor);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 6, 0, 0);
        column->setSpacing(8);
        auto *row = new QHBoxLayout();
        auto *title = new QLabel(ticket.title, this);
        title->setObjectName(QStringLiteral("ticketTitle"));
        StyleConstants::textSubTitle().applyTo(title);
        row->addWidget(title, 1);
        row->addWidget(new StatusChip(ticket.statusText,
                                      QColor::fromRgba(DashboardRules::getColorHexCode(ticket.statusColor)), this));
        column->addLayout(row);
        column->addWidget(new DottedLine(this));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        // The guard is asked last, so a release dragged off the row doesn't reach it.
        if (rect().contains(event->position().toPoint()) && IntentGuard::accept())
            openTicket(_id, _fresh, this);
    }

private:
    QString _id;
    bool _fresh;
};

} // namespace

// The arguments are taken by value because the coroutine outlives the call, and the row that owns
// the strings may be deleted while it waits.
QCoro::Task<void> openTicket(QString ticketId, bool freshConversation, QPointer<QWidget> origin) {
    BusyIndicator::instance().show();
    qint64 userId = 0;
    try {
        const nlohmann::ordered_json stored = co_await LocalStorageCore().read(QString::fromLatin1(StoreKeys::userID));
        // A missing or non-integer value leaves the id at 0, and the chat page then receives "0".
        if (stored.is_number_integer())
            userId = stored.get<qint64>();
        // The old conversation must go before the load; dropped afterwards, it would take the new
        // messages with it.
        if (freshConversation)
            invalidateMessagesProvider();
        co_await messagesProvider().getMessages(ticketId);
    } catch (const std::exception &e) {
        // A failure is only logged: the chat page still opens below, without the messages loaded
        // here.
        qDebug().noquote() << "An error occurred: " + QString::fromUtf8(e.what());
    }
    // Stands before the early return, which would otherwise leave the overlay up.
    BusyIndicator::instance().dismiss();
    // The answer of a screen the user has left navigates nowhere.
    if (!origin || !origin->isVisible())
        co_return;
    const QString user = QString::number(userId);
    screensProvider().addScreen(QStringLiteral("ChatPage"), [ticketId, user] { return new ChatPage(ticketId, user); });
}

TicketListView::TicketListView(bool freshConversation, QWidget *parent)
    : QWidget(parent), _fresh(freshConversation), _layout(new QVBoxLayout(this)) {
    _layout->setContentsMargins(0, 0, 0, 0);
    _rebuild();
}

QList<QWidget *> TicketListView::rows() const {
    return _content ? _content->findChildren<QWidget *>(QStringLiteral("ticketRow")) : QList<QWidget *>();
}

void TicketListView::_rebuild() {
    if (_content) {
        // Hidden at once so old and new content don't show together. Deletion waits for the event
        // loop, as one of the rows may still be inside its mouse handler.
        _content->hide();
        _content->deleteLater();
        _content = nullptr;
    }
    // An invalidated list is replaced by a fresh one, which loads at once.
    auto &list = ticketsNotifierProvider().obtain(QString());
    // Connects once per notifier; connecting on every pass would multiply the rebuilds. _watched
    // turns null when its notifier dies, so a successor at the same address still counts as new.
    if (list.notifier() != _watched) {
        _watched = list.notifier();
        connect(_watched, &StateNotifier::changed, this, &TicketListView::_rebuild);
        // The zero timer puts off asking for a new list until the old notifier's destruction is
        // over.
        connect(_watched, &QObject::destroyed, this,
                [this] { QTimer::singleShot(0, this, &TicketListView::_rebuild); });
    }
    QWidget *shown = nullptr;
    if (list.state() == LoadState::Failed) {
        shown = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), this);
    } else if (list.state() == LoadState::Ready && list.items().empty()) {
        auto *label = new QLabel(noTicketsText(), this);
        label->setObjectName(QStringLiteral("noTickets"));
        label->setAlignment(Qt::AlignCenter);
        StyleConstants::textSubTitle().applyTo(label);
        shown = label;
    } else if (list.state() == LoadState::Ready) {
        auto *scroll = makeSlimScrollArea(this);
        auto *rows = new QWidget(scroll);
        auto *column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 4, 0);
        column->setSpacing(6);
        for (const Ticket &ticket : list.items())
            column->addWidget(new TicketRow(ticket, _fresh, rows));
        column->addStretch(1);
        scroll->setWidget(rows);
        shown = scroll;
    }
    // _content stays null here, so rows() is empty until a later change signal brings a result.
    if (!shown)
        return; // loading: nothing
    _layout->addWidget(shown);
    shown->show();
    _content = shown;
}

#include "moc_ticket_list_view.cpp"
