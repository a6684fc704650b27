#pragma once

#include "core/models/ticket_data_model.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class StateNotifier;

// Opens a ticket's conversation: busy overlay, the stored user id, (from the
// tickets screen) a fresh conversation state, the messages, then the
// conversation screen on the stack, unless `origin` (the row pressed) is gone
// or hidden by then: the user has moved on.
QCoro::Task<void> openTicket(QString ticketId, bool freshConversation, QPointer<QWidget> origin);

// The user's tickets as rows of title and status chip with a dotted rule
// below each: nothing while they load, the empty view when they cannot be
// loaded, a short text when there are none. Follows the app-wide tickets list
// (a fresh one after every invalidation). A row opens its conversation.
class TicketListView : public QWidget {
    Q_OBJECT
public:
    static QString noTicketsText() { return QStringLiteral("اولین نفری باشید که دیدگاه ارسال میکنید"); }

    explicit TicketListView(bool freshConversation, QWidget *parent = nullptr);
    QList<QWidget *> rows() const;

private:
    void _rebuild();

    bool _fresh;
    QPointer<StateNotifier> _watched;
    QVBoxLayout *_layout;
    QPointer<QWidget> _content;
};
