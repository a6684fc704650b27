#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class StateNotifier;
class TarnTextField;

// One ticket's conversation: the header (department, and the close button
// while the ticket is open), the messages as a chat, and the reply field, or
// "تیکت بسته شده است" once the ticket is closed.
class ChatPage : public QWidget {
    Q_OBJECT
public:
    ChatPage(QString ticketId, QString userId, QWidget *parent = nullptr);

    QString ticketId() const { return _ticketId; }
    QPushButton *closeTicketButton() const { return _closeButton; }
    QPushButton *sendButton() const { return _send; }
    TarnTextField *messageField() const { return _field; }
    QLabel *closedLabel() const { return _closedLabel; }
    QLabel *departmentLabel() const { return _department; }
    // The texts of the date headers and messages as shown, top to bottom.
    QStringList shownDateHeaders() const;
    QStringList shownMessages() const;

    QCoro::Task<void> addChat();
    void closeTicket();

private:
    void _follow();
    void _refresh();
    void _fillMessages();

    QString _ticketId;
    QString _userId;
    QPointer<StateNotifier> _watched;
    QVBoxLayout *_frame;
    QLabel *_department;
    QPushButton *_closeButton;
    QWidget *_separator;
    QScrollArea *_scroll;
    QPointer<QWidget> _messages;
    QWidget *_inputBar;
    QPushButton *_send;
    TarnTextField *_field;
    QLabel *_closedLabel;
    bool _busy = false;
};
