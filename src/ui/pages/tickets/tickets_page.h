#pragma once

#include <QWidget>

class QPushButton;
class TicketListView;

// The user's support tickets with the way to open a new one. Every opening
// reloads the list; a ticket opened from here always loads its conversation.
class TicketsPage : public QWidget {
    Q_OBJECT
public:
    explicit TicketsPage(QWidget *parent = nullptr);
    TicketListView *list() const { return _list; }
    QPushButton *newTicketButton() const { return _newTicket; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    TicketListView *_list;
    QPushButton *_newTicket;
    bool _opened = false;
};
