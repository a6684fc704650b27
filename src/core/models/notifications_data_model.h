#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// One notice for the signed-in user.
struct NotificationItem {
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> content;
    std::optional<QString> dateAdd; // already formatted by the service
    std::optional<bool> isNew;      // unread

    bool unread() const { return isNew == true; }

    static NotificationItem fromJson(const nlohmann::ordered_json &json);
    bool operator==(const NotificationItem &) const = default;
};

// The "notifications" answer.
struct NotificationsDataModel {
    std::optional<QString> newCount; // unread notices, as text
    QList<NotificationItem> list;

    static NotificationsDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const NotificationsDataModel &) const = default;
};
