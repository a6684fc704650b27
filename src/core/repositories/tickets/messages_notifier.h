#pragma once

#include "core/models/ticket_chat_data_model.h"
#include "core/state/state_notifier.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// One message as the chat view shows it.
struct ChatMessage {
    QString authorName;
    QString authorId;
    qint64 createdAtMs = 0; // also the author's creation time
    QString id;             // fresh and random for every conversion
    QString text;

    static ChatMessage from(const Message &message);
    // 16 random bytes (each 0 to 254) in URL-safe Base64.
    static QString randomId();
};

// The conversation currently held.
struct ChatData {
    QString status;
    QString type;
    QList<ChatMessage> messages;
    bool closed() const { return status == QStringLiteral("end"); }
};

// The app-wide conversation state: the last ticket's conversation, kept until
// another ticket is opened.
class MessagesNotifier {
public:
    MessagesNotifier();

    const ChatData &state() const { return _state; }
    std::optional<QString> ticketId() const { return _ticketId; }
    StateNotifier *notifier() const { return _notifier.get(); }

    // Loads the conversation of `ticketId` unless it is the one already held.
    // An answer that is no object keeps the previous state (with the new id).
    // The API client's failures propagate.
    QCoro::Task<void> getMessages(QString ticketId);
    // Forgets the held id, so the next getMessages reloads.
    void resetConversation() { _ticketId.reset(); }

private:
    ChatData _state;
    std::optional<QString> _ticketId;
    std::unique_ptr<StateNotifier> _notifier;
};

// The app-wide holder; invalidation replaces the state with a fresh one.
struct MessagesProvider {
    std::unique_ptr<MessagesNotifier> notifier = std::make_unique<MessagesNotifier>();
};
MessagesNotifier &messagesProvider();
void invalidateMessagesProvider();
