#pragma once

#include "core/api/service_action.h"
#include "core/models/comments_data_model.h"
#include "core/state/list_family.h"
#include "core/state/query_params.h"

#include <QCoro/QCoroTask>

// A title's comments, one list per parameter map {"postID", "sort"} (by
// identity: every opening of a title page and every change of sort starts a
// fresh list at page 1). Five a page, appended, ending at a short page; the
// busy overlay shows only for pages after the first.
struct CommentsNotifier {
    CommentsNotifier();
    static ListConfig listConfig();
    ListFamily<ParamsKey, Comment> family;
};
ListFamily<ParamsKey, Comment> &commentsNotifierProvider();

// The comment actions at the service; each shows the busy overlay.
namespace CommentActions {
// POST "comment_send": the body as typed, "spoil" 1 or 0, "rate" 0..10, the
// reply target's id ("" for a top-level comment).
QCoro::Task<ActionOutcome> send(QString titleId, bool spoiler, int rate, QString body, QString parentComment);
// POST "comment_like" with "action" "like" or "dislike".
QCoro::Task<ActionOutcome> like(QString commentId, bool like);
} // namespace CommentActions
