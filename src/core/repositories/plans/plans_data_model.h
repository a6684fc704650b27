#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// The subscription plans and how they are paid for online.
struct PlansDataModel {
    // Time left on a limited offer.
    struct Time {
        std::optional<qint64> d;
        std::optional<qint64> h;
        std::optional<qint64> m;
        std::optional<qint64> s;
        std::optional<qint64> time;

        // The whole offer in seconds (absent parts count as 0, and so does a total too large to count).
        qint64 totalSeconds() const;
        static Time fromJson(const nlohmann::ordered_json &json);
        bool operator==(const Time &) const = default;
    };

    struct Plan {
        std::optional<QString> id;
        std::optional<QString> suggested; // "1" marks the recommended plan
        std::optional<QString> icon;      // "assets/images/" + icon + ".svg"
        std::optional<QString> title;
        std::optional<QString> amountOld;  // "0" when there is no reduction
        std::optional<QString> amountPay;  // what is paid
        std::optional<QString> amountKasr; // the reduction, maybe with a leading "-"
        std::optional<Time> time;

        bool isSuggested() const { return suggested == QStringLiteral("1"); }
        // Whether an older price is shown struck through (an absent one counts as "0").
        bool hasOldPrice() const { return amountOld.value_or(QStringLiteral("0")) != QStringLiteral("0"); }
        static Plan fromJson(const nlohmann::ordered_json &json);
        bool operator==(const Plan &) const = default;
    };

    struct Gateway {
        std::optional<QString> key;
        std::optional<QString> name;
        static Gateway fromJson(const nlohmann::ordered_json &json);
        bool operator==(const Gateway &) const = default;
    };

    QList<Plan> list;
    QList<Gateway> gateways;
    std::optional<QString> domainAppGateway;
    std::optional<QString> vipPageMessage;
    std::optional<QString> vipPageMessageAfterSelectPlan;

    static PlansDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const PlansDataModel &) const = default;
};
