#pragma once

#include "core/models/single_data_model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// One label and value of a profile's detail rows.
struct ProfileLabelValue {
    QString label;
    QString value;
    static ProfileLabelValue fromJson(const nlohmann::ordered_json &json);
    bool operator==(const ProfileLabelValue &) const = default;
};

// One tag beside a detail row: an icon name (an asset) and its text.
struct ProfileTag {
    QString text;
    QString icon;
    static ProfileTag fromJson(const nlohmann::ordered_json &json);
    bool operator==(const ProfileTag &) const = default;
};

struct ProfileDetails {
    QList<ProfileLabelValue> list;
    QList<ProfileTag> tags;
    static ProfileDetails fromJson(const nlohmann::ordered_json &json);
    bool operator==(const ProfileDetails &) const = default;
};

// The filled tab of a profile answer; `list` is read per tab kind.
struct TabContent {
    std::optional<qint64> totalpage;
    std::optional<bool> empty;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    static TabContent fromJson(const nlohmann::ordered_json &json);
    bool operator==(const TabContent &) const = default;
};

// A user's public profile as the service describes it.
struct UserProfileDataModel {
    std::optional<QString> stat;
    std::optional<QString> name;
    std::optional<QString> avatar;
    std::optional<QString> genderText;
    std::optional<QString> ageText;
    std::optional<QString> joinText;
    ProfileDetails details;
    bool isPrivate = false;
    std::optional<QString> currentTab; // normalised: "comments" reads as "comment"
    std::optional<QString> message;
    std::optional<TabContent> tabContent;

    static UserProfileDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const UserProfileDataModel &) const = default;
};

// A comment as the profile and "my comments" list it; every value as text.
struct UserCommentEntry {
    QString id;
    QString content;
    QString author;
    QString postId;
    QString postTitle;
    QString time;
    static UserCommentEntry fromJson(const nlohmann::ordered_json &json);
    bool operator==(const UserCommentEntry &) const = default;
};

// A title the user marked: the title summary of the tiles, read after the
// picture addresses are cleaned (text, backquotes removed, trimmed).
Related parseMarkedTitle(const nlohmann::ordered_json &json);

// A public list of the user, read field by field, forgiving wrong types.
struct PublicListEntry {
    QStringList images;
    QString title;
    QString count = QStringLiteral("0");
    QString date;
    static PublicListEntry fromJson(const nlohmann::ordered_json &json);
    bool operator==(const PublicListEntry &) const = default;
};

// "comments" -> "comment"; absent or empty -> "mark".
QString normalisedTabName(const std::optional<QString> &name);
// "mark" 0, "list" 1, "comment" 2, anything else 0.
int tabIndexOf(const QString &name);
QString tabNameOf(int index);
