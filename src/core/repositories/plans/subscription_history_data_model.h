#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// The account's subscription purchases.
struct SubscriptionHistoryDataModel {
    struct Entry {
        std::optional<QString> id;
        std::optional<QString> amount;
        std::optional<QString> code; // tracking code
        std::optional<QString> statusColor;
        std::optional<QString> statusText;
        std::optional<QString> dateAdd; // seconds since the epoch, as text
        // The chip's background for `status_color`, compared exactly: "red"
        // (also when absent) 0xFFED6167, "yellow" 0xFFEFB84E, anything else 0xFF34C36D.
        quint32 statusRgba() const;
        static Entry fromJson(const nlohmann::ordered_json &json);
        bool operator==(const Entry &) const = default;
    };

    std::optional<QString> stat;
    std::optional<qint64> totalpage;
    QList<Entry> list;

    static SubscriptionHistoryDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const SubscriptionHistoryDataModel &) const = default;
};
