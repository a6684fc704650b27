#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// One comment of a title; replies use the same record.
struct Comment {
    std::optional<QString> commentID;
    std::optional<qint64> commentParent;
    std::optional<QString> replayname;
    std::optional<QString> commentAuthor;
    std::optional<QString> commentContent;
    std::optional<QString> commentDate; // as the service formats it
    std::optional<QString> spoil;       // "1" when it holds a spoiler
    std::optional<qint64> likes;
    std::optional<qint64> dislikes;
    std::optional<qint64> rate;
    std::optional<QString> image;
    QString userId; // any JSON value in its text form, "" when absent
    QList<Comment> replies;

    bool hasSpoiler() const { return spoil == QStringLiteral("1"); }

    static Comment fromJson(const nlohmann::ordered_json &json);
    bool operator==(const Comment &) const = default;
};

// One page of a title's comments.
struct CommentsDataModel {
    std::optional<QString> stat;
    QList<Comment> items;

    static CommentsDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const CommentsDataModel &) const = default;
};
