/*
 * Supplies the comment lists and posts new comments and votes. The family builds one list for each
 * parameter map, and that list calls `fetchComments`, which posts the parameters and parses the
 * answer into items. The two actions go straight to `ServiceAction` and change no list here, so a
 * caller that wants the result on screen has to see to that itself.
 */
#include "core/repositories/comments/comments_notifier.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

namespace {

// "comments" takes the title id as "id" and the list's own keys otherwise.
QCoro::Task<ListPage<Comment>> fetchComments(QueryParams params) {
    // Only these four keys are sent; others in `params` are left out, and a missing one goes out
    // as empty text.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["id"] = params.value(QStringLiteral("postID")).toStdString();
    body["page"] = params.value(QStringLiteral("page")).toStdString();
    body["per_page"] = params.value(QStringLiteral("per_page")).toStdString();
    body["sort"] = params.value(QStringLiteral("sort")).toStdString();
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data = co_await api.postHTTP(QString::fromLatin1(EndPoints::comments), std::move(body));
    // Without this check a null answer would have to pass for a page with no comments; throwing
    // reports it as a failure.
    if (!data.is_object())
        throw QueryFailure(QStringLiteral("Failed to load comments"));
    const CommentsDataModel model = CommentsDataModel::fromJson(data);
    ListPage<Comment> page;
    page.items.assign(model.items.begin(), model.items.end());
    co_return page;
}

} // namespace

ListConfig CommentsNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("comments");
    // The short page rule measures against this size: 12 comments come as 5, 5 and 2, and the
    // third page ends the list.
    config.pageSize = 5;
    config.merge = MergeRule::Append;
    config.end = EndRule::StopAtShortPage;
    config.overlay = OverlayRule::CallerDecides;
    return config;
}

CommentsNotifier::CommentsNotifier()
    : family([](const ParamsKey &key) {
          return std::make_unique<ListFamily<ParamsKey, Comment>::Controller>(listConfig(), *key, &fetchComments);
      }) {}

ListFamily<ParamsKey, Comment> &commentsNotifierProvider() {
    return StateContainer::instance().obtain<CommentsNotifier>().family;
}

namespace CommentActions {

// The texts are taken by value so that the coroutine owns them. "parent_comment" is sent even when
// it is empty.
QCoro::Task<ActionOutcome> send(QString titleId, bool spoiler, int rate, QString body, QString parentComment) {
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    request["post_id"] = titleId.toStdString();
    request["spoil"] = spoiler ? 1 : 0;
    request["rate"] = rate;
    request["body"] = body.toStdString();
    request["parent_comment"] = parentComment.toStdString();
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::commentSend), std::move(request));
}

// False posts the action "dislike"; there is no value for withdrawing a vote.
QCoro::Task<ActionOutcome> like(QString commentId, bool like) {
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    request["comment_id"] = commentId.toStdString();
    request["action"] = like ? "like" : "dislike";
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::commentLike), std::move(request));
}

} // namespace CommentActions
