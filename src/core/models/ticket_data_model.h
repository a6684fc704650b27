#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

// One support ticket of the list. Every field is required: a missing or
// wrongly typed one fails the whole list.
struct Ticket {
    QString id;
    QString title;
    QString statusColor; // "green", "yellow", "red" (any letter case) or another word
    QString statusText;

    static Ticket fromJson(const nlohmann::ordered_json &json);
    bool operator==(const Ticket &) const = default;
};

// The "ticket_list" answer.
struct TicketsDataModel {
    QString stat;
    qint64 totalpage = 0;
    QList<Ticket> list;

    static TicketsDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const TicketsDataModel &) const = default;
};
