#pragma once

#include "core/repositories/profile/profile_data_model.h"

#include <QWidget>

class QLabel;

// One comment of a user: the author (bold) and time on top, the text
// collapsible at 140 characters, and a bottom row with an eye symbol and the
// title's name in pink that opens the title page.
class CommentCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxLength = 140;

    explicit CommentCard(UserCommentEntry entry, QWidget *parent = nullptr);

    const UserCommentEntry &entry() const { return _entry; }
    QWidget *titleRow() const { return _titleRow; }

signals:
    void openTitleRequested(const QString &postId);

private:
    UserCommentEntry _entry;
    QWidget *_titleRow = nullptr;
};
