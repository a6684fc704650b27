/*
 * Turns the answer for one ticket into a record, with a nested reader building each message of its
 * conversation. Fields are not checked for presence, so a caller must test the optionals before
 * using them.
 */
#include "core/models/ticket_chat_data_model.h"

#include "core/models/json_reader.h"

Message Message::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    Message m;
    m.isSupport = r.integer("is_support");
    m.body = r.text("body");
    m.userId = r.text("user_id");
    m.userName = r.text("user_name");
    m.timestamp = r.text("timestamp");
    m.date = r.text("date");
    return m;
}

TicketChatDataModel TicketChatDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    TicketChatDataModel chat;
    chat.id = r.text("id");
    chat.title = r.text("title");
    chat.status = r.text("status");
    chat.type = r.text("type");
    chat.messages = r.records<Message>("messages");
    return chat;
}
