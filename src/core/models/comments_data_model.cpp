/*
 * Builds a page of comments from JSON, with each comment reading its own replies through the same
 * function, so threads nest as deep as the JSON does.
 */
#include "core/models/comments_data_model.h"

#include "core/models/json_reader.h"

Comment Comment::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    Comment c;
    c.commentID = r.text("commentID");
    c.commentParent = r.integer("comment_parent");
    c.replayname = r.text("replayname");
    c.commentAuthor = r.text("comment_author");
    c.commentContent = r.text("comment_content");
    c.commentDate = r.text("comment_date");
    c.spoil = r.text("spoil");
    c.likes = r.integer("likes");
    c.dislikes = r.integer("dislikes");
    c.rate = r.integer("rate");
    c.image = r.text("image");
    // Accepts a number or a text: 12 and "12" both become "12".
    c.userId = r.anyText("user_id").value_or(QString());
    // A malformed reply fails the whole page, with a path such as items[0].replies[1].likes.
    c.replies = r.records<Comment>("replies");
    return c;
}

CommentsDataModel CommentsDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    CommentsDataModel page;
    page.stat = r.text("stat");
    page.items = r.records<Comment>("items");
    return page;
}
