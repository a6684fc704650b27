/*
 * Shows the user's comments as a growing column of cards, fed by a MyCommentsList. A fetch makes
 * the list signal appended, _append adds the new cards, and checkEnd asks for the next page once
 * the end is near. That loop stops on a failure, and the retry button then starts it again.
 */
#include "ui/pages/profile/my_comments_page.h"

#include "core/repositories/profile/my_comments_list.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/pages/profile/comment_card.h"
#include "ui/pages/profile/profile_widgets.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

MyCommentsPage::MyCommentsPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MyCommentsPage"));
    _list = new MyCommentsList(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 16);
    column->setSpacing(16);
    column->addWidget(plainLabel(QStringLiteral("دیدگاه ها"), StyleConstants::textSemiHeader(), this));
    _scroll = makeSlimScrollArea(this);
    auto *content = new QWidget(_scroll);
    _rows = new QVBoxLayout(content);
    _rows->setContentsMargins(0, 0, 8, 0);
    _rows->setSpacing(12);
    // After a failed page, a way to ask for it again.
    auto *retry = new QPushButton(QStringLiteral("تلاش دوباره"), content);
    retry->setObjectName(QStringLiteral("commentsRetry"));
    retry->setCursor(Qt::PointingHandCursor);
    retry->setFont(StyleConstants::textSubTitleBold().font);
    retry->setStyleSheet(QStringLiteral("QPushButton { color: #FF437E; background: transparent; border: 1px solid #FF437E; "
                                        "border-radius: 10px; padding: 6px 18px; }"));
    retry->hide();
    connect(retry, &QPushButton::clicked, this, [this] { _list->fetchComments(); });
    _retry = retry;
    // The column's order is cards, retry button, stretch. _append relies on it, placing new cards
    // just before the button.
    _rows->addWidget(retry, 0, Qt::AlignHCenter);
    _rows->addStretch(1);
    _scroll->setWidget(content);
    column->addWidget(_scroll, 1);

    QScrollBar *bar = _scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &MyCommentsPage::checkEnd);
    connect(bar, &QScrollBar::rangeChanged, this, &MyCommentsPage::checkEnd);
    connect(_list, &MyCommentsList::appended, this, &MyCommentsPage::_append);
    connect(_list, &MyCommentsList::stateChanged, this, [this] { _retry->setVisible(_list->failed()); });
    // Called after the connections above, so that no signal of the first fetch is missed.
    _list->fetchComments();
}

void MyCommentsPage::_append(int from) {
    const auto &items = _list->items();
    for (int i = from; i < items.size(); ++i) {
        auto *card = new CommentCard(items[i], _rows->parentWidget());
        // The button's index is looked up for each card because every insertion moves it down by
        // one, which keeps the cards in list order.
        _rows->insertWidget(_rows->indexOf(_retry), card);
        _cards.append(card);
    }
    // Queued so that the layout can take in the new cards before the scroll range is read.
    QTimer::singleShot(0, this, &MyCommentsPage::checkEnd);
}

void MyCommentsPage::checkEnd() {
    // A failed list is left to the retry button, since scrolling would otherwise repeat the
    // request. With no cards yet, the first fetch is still the one to wait for.
    if (_list->busy() || !_list->hasMore() || _list->failed() || _cards.isEmpty() || !_scroll->isVisible())
        return;
    const QScrollBar *bar = _scroll->verticalScrollBar();
    // With a maximum of 900, a value of 800 leaves 100 and loads the next page, while 799 leaves
    // 101 and does not. Content that fits the view has a maximum of 0 and so counts as at its end.
    if (bar->maximum() - bar->value() <= endDistance)
        _list->nextPage();
}

#include "moc_my_comments_page.cpp"
