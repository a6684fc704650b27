#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// The account's wallet charges.
struct WalletHistoryDataModel {
    struct Entry {
        std::optional<QString> id;
        std::optional<QString> amount;
        std::optional<QString> token;  // tracking code
        std::optional<QString> method; // payment method name
        std::optional<QString> date;   // seconds since the epoch, as text
        static Entry fromJson(const nlohmann::ordered_json &json);
        bool operator==(const Entry &) const = default;
    };

    std::optional<QString> stat;
    std::optional<qint64> totalpage;
    QList<Entry> list;

    static WalletHistoryDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const WalletHistoryDataModel &) const = default;
};
