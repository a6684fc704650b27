/*
 * Builds the card for one comment from top to bottom: author and time, the expandable text, then a
 * row that leads to the commented title. Everything is filled in once by the constructor from the
 * stored entry. A click on the bottom row runs the action given to TitleRow, which first emits
 * openTitleRequested and then opens the title through HomeLinks.
 */
#include "ui/pages/profile/comment_card.h"
#include "ui/navigation/intent_guard.h"

#include "ui/controls/expandable_text.h"
#include "ui/controls/line_start.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/profile/profile_widgets.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
// The bottom row: pressing it opens the title.
class TitleRow : public QWidget {
public:
    TitleRow(std::function<void()> action, QWidget *parent) : QWidget(parent), _action(std::move(action)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        // Acts on release, and only inside the row, so a press can be called off by dragging away.
        // The guard is asked last, so releases that would do nothing anyway do not reach it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _action && IntentGuard::accept())
            _action();
    }

private:
    std::function<void()> _action;
};
} // namespace

// The entry is moved into the member first; the body must read _entry, because the parameter has
// been emptied by then.
CommentCard::CommentCard(UserCommentEntry entry, QWidget *parent) : QWidget(parent), _entry(std::move(entry)) {
    setObjectName(QStringLiteral("CommentCard"));
    // A QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this widget, which keeps the border and background off the labels inside.
    setStyleSheet(QStringLiteral("#CommentCard { background: #12171D; border: 1px solid #232A33; border-radius: 16px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 14);
    column->setSpacing(8);

    auto *top = new QHBoxLayout();
    auto *author = plainLabel(_entry.author, StyleConstants::textSubTitleBold(), this);
    author->setObjectName(QStringLiteral("commentAuthor"));
    auto *time = plainLabel(_entry.time, StyleConstants::textCaptionSemiWhite(), this);
    time->setObjectName(QStringLiteral("commentTime"));
    top->addWidget(author);
    top->addSpacing(12);
    top->addWidget(time);
    top->addStretch(1);
    column->addLayout(top);

    auto *content = new ExpandableText(_entry.content, maxLength, this);
    content->setObjectName(QStringLiteral("commentContent"));
    column->addWidget(content);

    const QString postId = _entry.postId;
    _titleRow = new TitleRow([this, postId] {
        // The signal goes out even for an entry without an id; the navigation needs one.
        emit openTitleRequested(postId);
        if (!postId.isEmpty())
            HomeLinks::openTitle(postId);
    }, this);
    _titleRow->setObjectName(QStringLiteral("commentTitleRow"));
    auto *bottom = new QHBoxLayout(_titleRow);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(6);
    bottom->addWidget(ProfileWidgets::iconLabel(QStringLiteral("assets/images/eye.svg"), 18, StyleConstants::pink(),
                                                _titleRow));
    auto *title = plainLabel(_entry.postTitle, StyleConstants::textSubTitleBold(), _titleRow);
    title->setObjectName(QStringLiteral("commentPostTitle"));
    // Starts from the label's own palette so that only the text colour changes.
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, StyleConstants::pink());
    title->setPalette(palette);
    bottom->addWidget(title);
    bottom->addStretch(1);
    column->addWidget(_titleRow);
}

#include "moc_comment_card.cpp"
