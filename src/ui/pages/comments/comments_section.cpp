/*
 * Shows a title's comments under a box for writing one. The two halves are rebuilt separately: the
 * box when the session token or the reply target changes, the list when its notifier fires, the
 * sort changes or a vote succeeds. Because widgets are thrown away on each rebuild, whatever must
 * survive lives outside them: score, spoiler flag, reply target, votes and revealed ids in
 * members, and the typed text in a shared controller. Sending and voting are coroutines that may
 * finish after the section is gone, so they check for that before touching it.
 */
#include "ui/pages/comments/comments_section.h"
#include "ui/navigation/intent_guard.h"

#include "core/repositories/comments/comments_notifier.h"
#include "core/state/state_container.h"
#include "ui/controls/expandable_text.h"
#include "ui/controls/network_image.h"
#include "ui/controls/svg_icon.h"
#include "ui/controls/tarn_text_controller.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/shell/screen_registry.h"
#include "ui/style/style_constants.h"

#include <QApplication>
#include <QCheckBox>
#include <QGraphicsBlurEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

QLabel *text(const QString &value, const TextStyle &style, QWidget *parent) {
    auto *label = new QLabel(value, parent);
    style.applyTo(label);
    return label;
}

void openProfile(const QString &userId, QWidget *context) {
    if (userId.isEmpty()) {
        SnackMixin::showError(context, QStringLiteral("شناسه کاربر در دسترس نیست"));
        return;
    }
    NavigationTarget target;
    target.identifier = QStringLiteral("ProfilePage");
    target.searchParams.insert(QStringLiteral("id"), userId);
    ScreenRegistry::open(target);
}

// Calls `action` when pressed (portrait and author line).
class Pressable : public QWidget {
public:
    Pressable(std::function<void()> action, QWidget *parent) : QWidget(parent), _action(std::move(action)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        // Releasing outside the widget cancels the press. IntentGuard::accept() comes last, so it
        // is asked only when there really is an action to run.
        if (rect().contains(event->position().toPoint()) && _action && IntentGuard::accept())
            _action();
    }

private:
    std::function<void()> _action;
};

// Covers a blurred comment; follows its size.
class SpoilerVeil : public QWidget {
public:
    SpoilerVeil(QWidget *covered, QWidget *parent) : QWidget(parent), _covered(covered) {
        setObjectName(QStringLiteral("spoilerVeil"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("QWidget#spoilerVeil { background: #1A808080; border-radius: 14px; }"));
        // The veil sits in no layout, so watching the covered widget's events is its only way to
        // learn of a new size or position.
        covered->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == _covered && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
            // Both widgets must share a parent, since the geometry is copied without mapping
            // coordinates.
            setGeometry(_covered->geometry());
            raise();
        }
        // The event is only observed: the covered widget still has to receive its own resize and
        // move.
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget *_covered;
};

QPushButton *flatButton(const QString &label, const QString &icon, QWidget *parent) {
    auto *button = new QPushButton(label, parent);
    if (!icon.isEmpty()) {
        button->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/") + icon, QSize(16, 16), 2.0)));
        button->setIconSize(QSize(16, 16));
    }
    button->setFont(StyleConstants::textCaptionBold().font);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #B3FFFFFF; background: transparent; border: none; "
                                         "padding: 2px 4px; } QPushButton:hover { color: #FF437E; }"));
    return button;
}

} // namespace

// Returns the one text controller that all sections share, created on first use and owned by the
// application. The draft therefore outlives a rebuilt box and even a closed section. The QPointer
// turns null if the controller is destroyed, so no stale address is handed out.
TarnTextController *bodyController() {
    static QPointer<TarnTextController> shared;
    if (!shared)
        shared = new TarnTextController(qApp);
    return shared;
}

// Rounds halves upwards: 7.5 becomes 8, 7.4 becomes 7 and -0.5 becomes 0.
int CommentsSection::roundedScore(double value) { return int(std::floor(value + 0.5)); }

CommentsSection::CommentsSection(QString titleId, QWidget *parent) : QWidget(parent), _titleId(std::move(titleId)) {
    setObjectName(QStringLiteral("CommentsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    _boxLayout = new QVBoxLayout();
    _listLayout = new QVBoxLayout();
    column->addLayout(_boxLayout);
    column->addLayout(_listLayout);

    Query<bool> &token = StateContainer::instance().jwtTokenProvider();
    _tokenWatch = token.watch();
    connect(token.notifier(), &StateNotifier::changed, this, &CommentsSection::_rebuildBox);
    // The signal reports later changes only, so the box for the current token state is built by
    // hand. setSort() below does the same for the list by way of _follow().
    _rebuildBox();
    setSort(_sort);
}

void CommentsSection::setSort(const QString &sort) {
    // A new parameter map: a new list from page 1.
    _sort = sort;
    // The sort is part of the key, so each order has its own list. Votes and revealed spoilers are
    // stored by comment id and still apply after a switch.
    _params = makeParamsKey({{QStringLiteral("postID"), _titleId}, {QStringLiteral("sort"), _sort}});
    _follow();
}

void CommentsSection::_follow() {
    auto &list = commentsNotifierProvider().obtain(_params);
    // Without this, a change in the previously shown list would keep rebuilding the section. The
    // QPointer is null on the first call, or when the old notifier is already gone.
    if (_watched)
        disconnect(_watched, nullptr, this, nullptr);
    _watched = list.notifier();
    connect(_watched, &StateNotifier::changed, this, &CommentsSection::_rebuildList);
    _rebuildList();
}

void CommentsSection::replyTo(const Comment &comment) {
    _replyId = comment.commentID.value_or(QString());
    _replyName = comment.commentAuthor.value_or(QString());
    _rebuildBox();
    // Bring the box (with its reply heading) into view.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            // The box's position inside the scrolled content, less 80 pixels of room above it, and
            // not below the top: a section at y 500 scrolls to 420, one at y 50 to 0.
            const int target = qMax(0, mapTo(scroll->widget(), QPoint(0, 0)).y() - 80);
            // No start value is set, so the animation begins at the current scroll position.
            auto *animation = new QPropertyAnimation(scroll->verticalScrollBar(), "value", this);
            animation->setDuration(300);
            animation->setEasingCurve(QEasingCurve::OutCubic);
            animation->setEndValue(target);
            animation->start(QAbstractAnimation::DeleteWhenStopped);
            // Only the nearest enclosing scroll area moves.
            break;
        }
    }
}

void CommentsSection::clearReply() {
    _replyId.clear();
    _replyName.clear();
    _rebuildBox();
}

void CommentsSection::_rebuildBox() {
    // The old box is hidden at once but deleted later, because the rebuild can be started from a
    // signal of one of its own children.
    if (_box) {
        _box->hide();
        _box->deleteLater();
    }
    // These point into the old box. They are cleared before the early return below, so they stay
    // null when no new box is built.
    _prompt = nullptr;
    _slider = nullptr;
    _spoilerSwitch = nullptr;
    _send = nullptr;
    const Query<bool> &token = StateContainer::instance().jwtTokenProvider();
    // Also guards the dereference of token.value() further down, which needs a value to be
    // present.
    if (token.state() != LoadState::Ready || !token.value())
        return; // nothing while the session is being read
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("commentBox"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *heading = new QHBoxLayout();
    heading->setSpacing(8);
    heading->addWidget(text(QStringLiteral("ثبت نظر"), StyleConstants::textTitle(), box));
    // The id decides whether this is a reply, not the name: a target without an id gives a plain
    // comment box.
    if (!_replyId.isEmpty()) {
        heading->addWidget(text(QStringLiteral("در پاسخ به"), StyleConstants::textSubTitleSemiWhite(), box));
        auto *name = text(_replyName, StyleConstants::textSubTitleBold(), box);
        name->setObjectName(QStringLiteral("replyTarget"));
        heading->addWidget(name);
        auto *clear = new QPushButton(box);
        clear->setObjectName(QStringLiteral("clearReply"));
        clear->setText(QStringLiteral("✕"));
        clear->setCursor(Qt::PointingHandCursor);
        clear->setStyleSheet(QStringLiteral("QPushButton { color: #ED6167; background: transparent; border: none; "
                                            "font-size: 16px; }"));
        // clearReply() replaces the box that holds this button, so it waits for the event loop
        // until the click has been handled. With the section as context, the call is dropped if
        // the section dies first.
        connect(clear, &QPushButton::clicked, this, [this] { QTimer::singleShot(0, this, &CommentsSection::clearReply); });
        heading->addWidget(clear);
    }
    heading->addStretch(1);
    column->addLayout(heading);

    // Signed out: the login prompt takes the place of the form, and _slider, _spoilerSwitch and
    // _send stay null.
    if (!*token.value()) {
        _prompt = LoadingMixin::entryEmptyWithLogin(
            [] { ScreenRegistry::open(QStringLiteral("SigninPage")); }, box);
        _prompt->setMaximumHeight(220);
        column->addWidget(_prompt);
    } else {
        _spoilerSwitch = new QCheckBox(QStringLiteral("حاوی اسپویل"), box);
        _spoilerSwitch->setObjectName(QStringLiteral("spoilerSwitch"));
        _spoilerSwitch->setFont(StyleConstants::textSubTitle().font);
        _spoilerSwitch->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
        // Restores the choice made in the previous box; it is set before connecting, so the
        // handler does not run for it.
        _spoilerSwitch->setChecked(_spoiler);
        connect(_spoilerSwitch, &QCheckBox::toggled, this, [this](bool on) { _spoiler = on; });
        // The heading already ends in a stretch, which pushes the switch to the far end of the
        // row.
        heading->addWidget(_spoilerSwitch);

        TarnTextField::Options multi;
        multi.inputKind = TarnTextField::InputKind::Multiline;
        multi.minLines = 5;
        multi.maxLines = 5;
        // The new field attaches to the shared text, so choosing a reply target in mid-sentence
        // does not lose the draft.
        multi.controller = bodyController();
        auto *field = new TarnTextField(QString(), QString(), multi, box);
        field->setObjectName(QStringLiteral("commentBody"));
        field->setWidthFraction(0);
        column->addWidget(field);

        auto *scoreRow = new QHBoxLayout();
        scoreRow->addWidget(text(QStringLiteral("امتیاز شما"), StyleConstants::textSubTitle(), box));
        auto *scale = new QWidget(box);
        // Keeps 0 on the left and 10 on the right even when the page runs right to left.
        scale->setLayoutDirection(Qt::LeftToRight);
        auto *line = new QHBoxLayout(scale);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(text(QStringLiteral("0"), StyleConstants::textCaption(), scale));
        _slider = new QSlider(Qt::Horizontal, scale);
        _slider->setObjectName(QStringLiteral("scoreSlider"));
        _slider->setRange(0, 10);
        _slider->setSingleStep(1);
        _slider->setPageStep(1);
        // The range must be in place first, as a slider clamps its value to it. The score comes
        // from the member, which the handler below keeps current.
        _slider->setValue(_score);
        _slider->setMinimumWidth(260);
        connect(_slider, &QSlider::valueChanged, this, [this](int value) { _score = roundedScore(value); });
        line->addWidget(_slider, 1);
        line->addWidget(text(QStringLiteral("10"), StyleConstants::textCaption(), scale));
        scoreRow->addWidget(scale);
        scoreRow->addStretch(1);
        column->addLayout(scoreRow);

        _send = new QPushButton(QStringLiteral("ثبت نظر"), box);
        _send->setObjectName(QStringLiteral("sendComment"));
        _send->setFont(StyleConstants::textSubTitleBold().font);
        _send->setCursor(Qt::PointingHandCursor);
        _send->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #FF437E; border: none; "
                                            "border-radius: 12px; padding: 10px 28px; }"));
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its handle.
        connect(_send, &QPushButton::clicked, this, [this] { send(); });
        column->addWidget(_send, 0, Qt::AlignLeading);
    }
    _boxLayout->addWidget(box);
    _box = box;
}

QCoro::Task<void> CommentsSection::send() {
    // The section can be destroyed while the request runs. After the co_await, self has to be
    // checked before any member or `this` is used.
    QPointer<CommentsSection> self = this;
    const ActionOutcome outcome =
        co_await CommentActions::send(_titleId, _spoiler, _score, bodyController()->text(), _replyId);
    if (!self)
        co_return;
    // Only success and refusal are reported here; any other outcome ends without a message from
    // this section.
    if (outcome.done())
        SnackMixin::showSuccess(this, QStringLiteral("پس از بررسی مدیر دیدگاه شما منتشر خواهد شد"));
    else if (outcome.kind == ActionOutcome::Kind::Refused)
        SnackMixin::showError(this, outcome.message);
}

// The id is taken by value because the coroutine outlives the call: a reference to the caller's
// string could dangle after the first suspension. A successful vote stores the returned totals and
// redraws the list.
QCoro::Task<void> CommentsSection::vote(QString commentId, bool like) {
    QPointer<CommentsSection> self = this;
    const ActionOutcome outcome = co_await CommentActions::like(commentId, like);
    if (!self)
        co_return;
    if (outcome.kind == ActionOutcome::Kind::Refused) {
        SnackMixin::showError(this, outcome.message);
        co_return;
    }
    if (!outcome.done())
        co_return;
    // A count that is absent or not an integer reads as 0, so data holding only likes 5 gives the
    // pair 5 and 0.
    auto count = [&outcome](const char *key) {
        const auto found = outcome.data.find(key);
        return found != outcome.data.end() && found->is_number_integer() ? found->get<qint64>() : qint64(0);
    };
    // Replaces an earlier entry for the same comment. The list's own data is not changed;
    // counters() prefers this pair when the items are built again.
    _votes.insert(commentId, {count("likes"), count("dislikes")});
    _rebuildList();
}

void CommentsSection::reveal(const QString &commentId) {
    // Remembered first, so that a later rebuild of the list does not veil the comment again.
    _revealed.insert(commentId);
    // Only this item changes: its veil goes and its blur with it.
    for (QWidget *item : items()) {
        if (item->property("commentID").toString() != commentId)
            continue;
        // Direct children only: replies are nested items inside the covered widget, and a reply
        // that is a spoiler itself keeps its own veil until it is revealed.
        if (QWidget *veil = item->findChild<QWidget *>(QStringLiteral("spoilerVeil"), Qt::FindDirectChildrenOnly)) {
            veil->hide();
            veil->deleteLater();
        }
        // Setting a null effect also deletes the blur, which the widget owns.
        if (QWidget *covered = item->findChild<QWidget *>(QStringLiteral("commentCovered"), Qt::FindDirectChildrenOnly))
            covered->setGraphicsEffect(nullptr);
    }
}

std::pair<qint64, qint64> CommentsSection::counters(const Comment &comment) const {
    const QString id = comment.commentID.value_or(QString());
    // Totals returned by a vote win over those loaded with the comment, where an absent count
    // shows as 0.
    if (_votes.contains(id))
        return _votes.value(id);
    return {comment.likes.value_or(0), comment.dislikes.value_or(0)};
}

QList<QWidget *> CommentsSection::items() const {
    // The search is recursive, so replies at every depth are included. Loading, failure and empty
    // views hold no items and give an empty list.
    return _list ? _list->findChildren<QWidget *>(QStringLiteral("commentItem")) : QList<QWidget *>();
}

// Replaces the whole list view with one that fits the list's state. The order of the tests
// matters: loading takes over the view only when there is nothing to show yet, so a further page
// loads under the visible comments, while a failure replaces even comments that were already
// loaded.
void CommentsSection::_rebuildList() {
    if (_list) {
        // Hidden now, deleted later: a vote or sort button inside the old view may have led here.
        _list->hide();
        _list->deleteLater();
    }
    // The old button belongs to the view being deleted, and only the branch with comments makes a
    // new one.
    _more = nullptr;
    auto &list = commentsNotifierProvider().obtain(_params);
    QWidget *shown = nullptr;
    if (list.state() == LoadState::Loading && list.items().empty()) {
        shown = LoadingMixin::entryLoading(this);
    } else if (list.state() == LoadState::Failed) {
        shown = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), this);
    } else if (list.items().empty()) {
        auto *label = text(emptyText(), StyleConstants::textSubTitle(), this);
        label->setObjectName(QStringLiteral("noComments"));
        label->setAlignment(Qt::AlignCenter);
        shown = label;
    } else {
        auto *content = new QWidget(this);
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        auto *sorts = new QHBoxLayout();
        sorts->setSpacing(8);
        sorts->addWidget(text(QStringLiteral("مرتب سازی بر اساس :"), StyleConstants::textSubTitle(), content));
        const QList<std::pair<QString, QString>> options{{QStringLiteral("  جدیدترین  "), QStringLiteral("new")},
                                                         {QStringLiteral("قدیمی ترین"), QStringLiteral("old")},
                                                         {QStringLiteral("  مفید ترین  "), QStringLiteral("popular")}};
        for (const auto &[label, key] : options) {
            auto *button = new QPushButton(label, content);
            button->setObjectName(QStringLiteral("sort_") + key);
            button->setFont(StyleConstants::textCaptionBold().font);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(key == _sort ? QStringLiteral("QPushButton { color: white; background: #FF437E; "
                                                                "border: none; border-radius: 10px; padding: 6px 10px; }")
                                               : QStringLiteral("QPushButton { color: white; background: #1B2129; "
                                                                "border: none; border-radius: 10px; padding: 6px 10px; }"));
            const QString chosen = key;
            // Choosing a sort rebuilds the list and this button with it, so the change waits until
            // the click is finished. The key is copied because the options are local to this call.
            connect(button, &QPushButton::clicked, this,
                    [this, chosen] { QTimer::singleShot(0, this, [this, chosen] { setSort(chosen); }); });
            sorts->addWidget(button);
        }
        sorts->addStretch(1);
        column->addLayout(sorts);
        // Top-level comments start at depth 0 and have no parent author; their replies are added
        // inside _item().
        for (const Comment &comment : list.items())
            column->addWidget(_item(comment, QString(), 0, content));
        _more = new QPushButton(QStringLiteral("نمایش بیشتر"), content);
        _more->setObjectName(QStringLiteral("moreComments"));
        _more->setFont(StyleConstants::textSubTitleBold().font);
        _more->setCursor(Qt::PointingHandCursor);
        _more->setStyleSheet(QStringLiteral("QPushButton { color: #FF437E; background: transparent; border: 1px solid "
                                            "#FF437E; border-radius: 12px; padding: 8px 20px; }"));
        // The key is captured instead of the list reference, and the list is looked up again on
        // each click, so no pointer to a discarded list is kept.
        const ParamsKey params = _params;
        connect(_more, &QPushButton::clicked, this, [params] {
            auto &current = commentsNotifierProvider().obtain(params);
            current.more(!current.items().empty()); // the overlay only for later pages
        });
        column->addWidget(_more, 0, Qt::AlignHCenter);
        shown = content;
    }
    _listLayout->addWidget(shown);
    shown->show();
    _list = shown;
}

// Builds one comment and, by recursion, its replies. The frame holds a covered widget with the
// body and the nested reply items, and for a hidden spoiler also a veil beside it. reveal() and
// items() find these parts by object name and the commentID property, so both must match what they
// look for.
QWidget *CommentsSection::_item(const Comment &comment, const QString &parentAuthor, int depth, QWidget *parent) {
    auto *frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("commentItem"));
    frame->setProperty("commentID", comment.commentID.value_or(QString()));
    auto *outer = new QVBoxLayout(frame);
    // A reply is indented from the line's start (the right in Persian):
    // layouts do not mirror their margins.
    const int indent = depth > 0 ? 40 : 0;
    // The indent is added inside the parent's covered area and so builds up: replies at depths 1,
    // 2 and 3 stand 40, 80 and 120 pixels in.
    if (parent->layoutDirection() == Qt::RightToLeft)
        outer->setContentsMargins(0, 0, indent, 0);
    else
        outer->setContentsMargins(indent, 0, 0, 0);
    outer->setSpacing(10);

    auto *body = new QWidget(frame);
    body->setObjectName(QStringLiteral("commentBodyArea"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QStringLiteral("QWidget#commentBodyArea { background: #0D1117; border-radius: 14px; }"));
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    // Copied for the two press handlers, which can run long after the comment reference has ended.
    const QString userId = comment.userId;
    auto *portraitBox = new Pressable([this, userId] { openProfile(userId, this); }, body);
    portraitBox->setFixedSize(44, 44);
    auto *portrait = new NetworkImage(portraitBox);
    portrait->setGeometry(0, 0, 44, 44);
    portrait->setCornerRadius(22);
    portrait->setSource(comment.image.value_or(QString()));
    // The image fills the whole pressable box and would otherwise receive the mouse events meant
    // for it.
    portrait->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(portraitBox, 0, Qt::AlignTop);

    auto *middle = new QVBoxLayout();
    middle->setSpacing(6);
    auto *author = new Pressable([this, userId] { openProfile(userId, this); }, body);
    auto *authorLine = new QHBoxLayout(author);
    authorLine->setContentsMargins(0, 0, 0, 0);
    authorLine->setSpacing(4);
    auto *name = text(comment.commentAuthor.value_or(QString()), StyleConstants::textSubTitleBold(), author);
    name->setObjectName(QStringLiteral("commentAuthor"));
    authorLine->addWidget(name);
    // A nested comment also names whom it answers, since the indent alone does not show it.
    if (depth > 0) {
        authorLine->addWidget(text(QStringLiteral(" در پاسخ به "), StyleConstants::textCaptionSemiWhite(), author));
        auto *parentName = text(parentAuthor, StyleConstants::textCaptionBold(), author);
        parentName->setStyleSheet(QStringLiteral("color: #FF437E;"));
        authorLine->addWidget(parentName);
    }
    authorLine->addStretch(1);
    middle->addWidget(author);
    auto *content = new ExpandableText(comment.commentContent.value_or(QString()), 300, body);
    // The limit is worked out when the item is built: a window 1000 pixels wide gives 600. A later
    // resize takes effect only with the next rebuild.
    content->setMaximumWidth(qRound(window()->width() * 0.6));
    middle->addWidget(content);

    auto *controls = new QHBoxLayout();
    controls->setSpacing(10);
    QPushButton *reply = flatButton(QStringLiteral("پاسخ"), QString(), body);
    reply->setObjectName(QStringLiteral("replyButton"));
    // The handler keeps its own copy of the comment, as the list's items may change before the
    // click.
    connect(reply, &QPushButton::clicked, this, [this, comment] { replyTo(comment); });
    controls->addWidget(reply);
    // Counts direct replies only, not the replies to them, and is left out when there are none.
    if (!comment.replies.isEmpty())
        controls->addWidget(flatButton(QString::number(comment.replies.size()), QStringLiteral("messages.svg"), body));
    // Read through counters(), so a vote cast earlier still shows after the list is rebuilt.
    const auto [likes, dislikes] = counters(comment);
    const QString id = comment.commentID.value_or(QString());
    QPushButton *like = flatButton(QString::number(likes), QStringLiteral("thumb-up.svg"), body);
    like->setObjectName(QStringLiteral("likeButton"));
    connect(like, &QPushButton::clicked, this, [this, id] { vote(id, true); });
    QPushButton *dislike = flatButton(QString::number(dislikes), QStringLiteral("thumb-down.svg"), body);
    dislike->setObjectName(QStringLiteral("dislikeButton"));
    connect(dislike, &QPushButton::clicked, this, [this, id] { vote(id, false); });
    controls->addWidget(like);
    controls->addWidget(dislike);
    controls->addStretch(1);
    middle->addLayout(controls);
    row->addLayout(middle, 1);

    auto *side = new QVBoxLayout();
    side->setSpacing(4);
    // An absent rate and a rate of 0 are treated alike: the score line is left out. A rate of 8
    // reads as 8 of 10.
    const qint64 rate = comment.rate.value_or(0);
    if (rate != 0)
        side->addWidget(text(QStringLiteral("امتیاز ") + QString::number(rate) + QStringLiteral(" از ") +
                                 QStringLiteral("10"),
                             StyleConstants::textCaptionBold(), body));
    side->addWidget(text(comment.commentDate.value_or(QString()), StyleConstants::textCaptionSemiWhite(), body));
    side->addStretch(1);
    row->addLayout(side);
    // The body and its replies form the item; a spoiler veils all of it.
    auto *covered = new QWidget(frame);
    // A separate layer is needed because a graphics effect applies to a widget and all its
    // children: the blur must reach body and replies but not the veil.
    covered->setObjectName(QStringLiteral("commentCovered"));
    auto *coveredColumn = new QVBoxLayout(covered);
    coveredColumn->setContentsMargins(0, 0, 0, 0);
    coveredColumn->setSpacing(10);
    coveredColumn->addWidget(body);
    // The recursion passes this comment's author down as the name each reply answers to.
    for (const Comment &reply : comment.replies)
        coveredColumn->addWidget(_item(reply, comment.commentAuthor.value_or(QString()), depth + 1, covered));
    outer->addWidget(covered);

    // A spoiler stays under a blurred veil until the reader asks to see it.
    if (comment.hasSpoiler() && !_revealed.contains(id)) {
        auto *blur = new QGraphicsBlurEffect(covered);
        blur->setBlurRadius(4);
        // The widget takes ownership of the effect, so removing it later is enough to free it.
        covered->setGraphicsEffect(blur);
        // The veil is a sibling over the blurred item, so it stays sharp.
        auto *veil = new SpoilerVeil(covered, frame);
        auto *veilRow = new QHBoxLayout(veil);
        veilRow->addStretch(1);
        auto *alert = new QLabel(veil);
        alert->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/alert-triangle.svg"), QSize(22, 22), 2.0));
        veilRow->addWidget(alert);
        veilRow->addWidget(text(QStringLiteral("نظر حاوی اسپویل میباشد!"), StyleConstants::textSubTitleBold(), veil));
        auto *show = new QPushButton(QStringLiteral("مشاهده"), veil);
        show->setObjectName(QStringLiteral("revealSpoiler"));
        show->setFont(StyleConstants::textCaptionBold().font);
        show->setCursor(Qt::PointingHandCursor);
        show->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #FF437E; border: none; "
                                           "border-radius: 8px; padding: 4px 12px; }"));
        // reveal() takes away the veil that holds this button, so it runs only after the click has
        // been handled.
        connect(show, &QPushButton::clicked, this, [this, id] { QTimer::singleShot(0, this, [this, id] { reveal(id); }); });
        veilRow->addWidget(show);
        veilRow->addStretch(1);
        // A first placement only, as the covered widget has not been laid out yet; the veil's
        // event filter corrects it on the following resize or move. Lying on top, the veil also
        // keeps clicks from the buttons under it.
        veil->setGeometry(covered->geometry());
        veil->raise();
    }
    return frame;
}

#include "moc_comments_section.cpp"
