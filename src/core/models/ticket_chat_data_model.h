#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// One message of a ticket's conversation. All fields may be absent.
struct Message {
    std::optional<qint64> isSupport;
    std::optional<QString> body;
    std::optional<QString> userId;
    std::optional<QString> userName;
    std::optional<QString> timestamp; // seconds since the epoch, in decimal
    std::optional<QString> date;

    static Message fromJson(const nlohmann::ordered_json &json);
    bool operator==(const Message &) const = default;
};

// The "ticket_view" answer: one ticket and its conversation.
struct TicketChatDataModel {
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> status; // "end" once the ticket is closed
    std::optional<QString> type;   // the department's display name
    QList<Message> messages;

    bool closed() const { return status == QStringLiteral("end"); }

    static TicketChatDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const TicketChatDataModel &) const = default;
};
