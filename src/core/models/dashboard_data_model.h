#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// Time left until the subscription ends, as the service splits it.
struct SubscriptionExpireTimeLeft {
    std::optional<qint64> d; // days
    std::optional<qint64> h; // hours
    std::optional<qint64> m; // minutes
    std::optional<qint64> s; // seconds
    std::optional<qint64> time;

    static SubscriptionExpireTimeLeft fromJson(const nlohmann::ordered_json &json);
    bool operator==(const SubscriptionExpireTimeLeft &) const = default;
};

// The signed-in user's account record ("user_info"). Every field may be
// absent; a value of the wrong JSON type fails the whole record.
struct DashboardDataModel {
    std::optional<QString> stat;
    std::optional<qint64> id;
    std::optional<QString> username;
    std::optional<QString> email;
    std::optional<QString> displayName;
    std::optional<QString> registerDate; // already formatted by the service
    std::optional<QString> lastDate;     // already formatted by the service
    std::optional<qint64> totalTicket;
    std::optional<qint64> totalTicketNew;
    std::optional<qint64> totalList;
    std::optional<qint64> totalComment;
    std::optional<qint64> totalView;
    std::optional<QString> userGender;
    std::optional<QString> wallet; // balance as text
    std::optional<QString> mobile;
    std::optional<qint64> emailVerify;
    std::optional<QString> emailVerifyMessage;
    std::optional<qint64> mobileVerify;
    std::optional<QString> mobileVerifyMessage;
    std::optional<bool> accountVerifyMobile;
    std::optional<qint64> isSubscription;
    std::optional<qint64> subscriptionDarsad; // percentage on the gauge
    std::optional<QString> subscriptionExpireDate;
    std::optional<SubscriptionExpireTimeLeft> subscriptionExpireTimeLeft;
    std::optional<qint64> age;
    std::optional<qint64> profile;

    bool subscriptionActive() const { return isSubscription == 1; }

    static DashboardDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const DashboardDataModel &) const = default;
};
