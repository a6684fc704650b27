#pragma once

#include <QWidget>

class TicketListView;

// The dashboard's ticket panel: a header with "وضعیت تیکت ها" and a "more"
// button that opens the tickets screen, over the user's tickets. A ticket
// opened from here shows the conversation already held when it is the same.
class TicketsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBodyHeight = 400;

    explicit TicketsPanel(QWidget *parent = nullptr);
    TicketListView *list() const { return _list; }
    QList<QWidget *> rows() const;

private:
    TicketListView *_list;
};
