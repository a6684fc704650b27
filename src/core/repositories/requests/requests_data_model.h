#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// One earlier title request of the user.
struct RequestEntry {
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> status; // "accept" for an accepted request
    std::optional<QString> statusText;
    std::optional<QString> statusColor; // "red", "yellow" or "green"
    std::optional<QString> message;
    std::optional<QString> imdb;
    std::optional<qint64> postId; // the added title

    bool accepted() const { return status == QStringLiteral("accept"); }
    // The chip colour: "red" 0xFFED6167 (also when absent), "yellow"
    // 0xFFEFB84E, anything else 0xFF34C36D.
    quint32 chipColor() const;

    static RequestEntry fromJson(const nlohmann::ordered_json &json);
    bool operator==(const RequestEntry &) const = default;
};

// The answer of "user_request".
struct UserRequestsDataModel {
    std::optional<QString> stat;
    std::optional<QString> formError;
    std::optional<bool> form;
    std::optional<qint64> totalpage;
    QList<RequestEntry> list;

    static UserRequestsDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const UserRequestsDataModel &) const = default;
};

// Whether a new request may be made, and what to show instead when not.
struct RequestPermission {
    bool form = false;
    QString formError = QStringLiteral("خطای سرور! مجدد امتحان نمایید");

    // From the answer of "user_can_request"; no object gives the refusal above.
    static RequestPermission fromAnswer(const nlohmann::ordered_json &data);
    bool operator==(const RequestPermission &) const = default;
};
