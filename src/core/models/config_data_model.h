#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// The release-record shape that both configuration addresses answer with.
// Only "description" (first record) and "code" (second record) matter to the
// program; the rest is read with the same strict types so that a malformed
// answer is noticed, and kept for completeness. Every field is optional.

// The account that published a release.
struct Author {
    std::optional<QString> login;
    std::optional<qint64> id;
    std::optional<QString> nodeId;
    std::optional<QString> avatarUrl;
    std::optional<QString> gravatarId;
    std::optional<QString> url;
    std::optional<QString> htmlUrl;
    std::optional<QString> followersUrl;
    std::optional<QString> followingUrl;
    std::optional<QString> gistsUrl;
    std::optional<QString> starredUrl;
    std::optional<QString> subscriptionsUrl;
    std::optional<QString> organizationsUrl;
    std::optional<QString> reposUrl;
    std::optional<QString> eventsUrl;
    std::optional<QString> receivedEventsUrl;
    std::optional<QString> type;
    std::optional<bool> siteAdmin;

    static Author fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Author &) const = default;
};

// A file attached to a release.
struct Asset {
    std::optional<QString> url;
    std::optional<qint64> id;
    std::optional<QString> nodeId;
    std::optional<QString> name;
    nlohmann::ordered_json label; // any JSON value; null when absent
    std::optional<Author> uploader;
    std::optional<QString> contentType;
    std::optional<QString> state;
    std::optional<qint64> size;
    std::optional<qint64> downloadCount;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> browserDownloadUrl;

    static Asset fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Asset &) const = default;
};

struct ConfigDataModel {
    std::optional<QString> code; // base64url text of the archive address (second record)
    std::optional<QString> url;
    std::optional<QString> assetsUrl;
    std::optional<QString> uploadUrl;
    std::optional<QString> htmlUrl;
    std::optional<qint64> id;
    std::optional<Author> author;
    std::optional<QString> nodeId;
    std::optional<QString> tagName;
    std::optional<QString> targetCommitish;
    std::optional<QString> name;
    std::optional<bool> draft;
    std::optional<QString> description; // encoded second configuration address (first record)
    std::optional<bool> prerelease;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> publishedAt;
    QList<Asset> assets;
    std::optional<QString> tarballUrl;
    std::optional<QString> zipballUrl;
    std::optional<QString> body;

    // Throws JsonParseError naming the key when a value has the wrong type.
    static ConfigDataModel fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const ConfigDataModel &) const = default;
};
