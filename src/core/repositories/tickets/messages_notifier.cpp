/*
 * Loads a ticket's conversation from the service and keeps it as the app-wide chat state. The
 * answer is parsed into a TicketChatDataModel, each message is converted by ChatMessage::from, and
 * the finished state replaces the old one before listeners are notified.
 */
#include "core/repositories/tickets/messages_notifier.h"
#include "core/models/checked_int.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

#include <QByteArray>
#include <QPointer>
#include <QRandomGenerator>

// Missing author and text fields become empty strings. The timestamp is text holding whole seconds
// and is stored in milliseconds: "1700" becomes 1700000, while missing or non-numeric text becomes
// 0.
ChatMessage ChatMessage::from(const Message &message) {
    ChatMessage chat;
    chat.authorName = message.userName.value_or(QString());
    chat.authorId = message.userId.value_or(QString());
    bool whole = false;
    const qint64 seconds = message.timestamp.value_or(QString()).trimmed().toLongLong(&whole);
    // The service always sends one; one too large for a moment counts as none.
    chat.createdAtMs = whole ? CheckedInt::times(seconds, 1000).value_or(0) : 0;
    chat.id = randomId();
    chat.text = message.body.value_or(QString());
    return chat;
}

QString ChatMessage::randomId() {
    QByteArray bytes(16, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(255));
    // Padding is kept, so 16 bytes give 24 characters, the last two being "==".
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

MessagesNotifier::MessagesNotifier() : _notifier(std::make_unique<StateNotifier>()) {}

QCoro::Task<void> MessagesNotifier::getMessages(QString ticketId) {
    if (_ticketId == ticketId)
        co_return;
    // Recorded before the request, so a second call for the same ticket during the load sends
    // nothing.
    _ticketId = ticketId;
    // This object may be destroyed while the coroutine waits. It owns the notifier, so the pointer
    // turning null tells that no member may be touched any more.
    QPointer<StateNotifier> alive = _notifier.get();
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["id"] = ticketId.toStdString();
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data = co_await api.postHTTP(QString::fromLatin1(EndPoints::ticketView), std::move(body));
    if (!alive || !data.is_object())
        co_return;
    const TicketChatDataModel chat = TicketChatDataModel::fromJson(data);
    ChatData state;
    state.status = chat.status.value_or(QString());
    state.type = chat.type.value_or(QString());
    for (const Message &message : chat.messages)
        state.messages.append(ChatMessage::from(message));
    _state = std::move(state);
    _notifier->notify();
}

MessagesNotifier &messagesProvider() { return *StateContainer::instance().obtain<MessagesProvider>().notifier; }

void invalidateMessagesProvider() {
    // Destroys the old notifier, so a reference taken earlier from messagesProvider() must not be
    // used after this call.
    StateContainer::instance().obtain<MessagesProvider>().notifier = std::make_unique<MessagesNotifier>();
}
