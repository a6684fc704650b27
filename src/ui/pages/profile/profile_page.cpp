/*
 * Shows one user's profile: a header, a bar of three tabs and a body that grows as it is scrolled.
 * Two sources drive it. The profile query signals _syncQuery, which hands a ready response to
 * ProfileTabs, fills the header and chooses the visible view. ProfileTabs signals tab changes, new
 * items, loading and failures, which become cells and a spinner, empty or items body. Scrolling
 * leads through checkEnd back to ProfileTabs for more items. The _pausedAfterFailure flag, shared
 * by these paths, holds back automatic loading until the user acts.
 */
#include "ui/pages/profile/profile_page.h"

#include "ui/controls/arc_spinner.h"
#include "ui/controls/items_list_widget.h"
#include "ui/controls/line_start.h"
#include "ui/controls/movie_item_widget.h"
#include "ui/controls/network_image.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/profile/comment_card.h"
#include "ui/pages/profile/profile_widgets.h"
#include "ui/pages/profile/public_list_card.h"
#include "ui/style/style_constants.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Kept as text, not as a QColor, because it is put into style sheets with arg().
const QString kPink = QStringLiteral("#FF437E");
} // namespace

// Any index other than 1 or 2 gets the label of tab 0.
QString ProfilePage::tabLabel(int index) {
    // The zero-width non-joiner keeps the letters on its two sides from joining without showing a
    // space. It is built from its code point because it would be invisible inside a literal.
    const QChar zwnj(0x200C);
    switch (index) {
    case 1: return QStringLiteral("لیست") + zwnj + QStringLiteral("ها");
    case 2: return QStringLiteral("دیدگاه") + zwnj + QStringLiteral("ها");
    default: return QStringLiteral("علاقه") + zwnj + QStringLiteral("مندی") + zwnj + QStringLiteral("ها");
    }
}

// The key is made from the member _userId, as the parameter has been moved from by then. Members
// are initialised in the order of their declaration, so _userId must stay declared before _key.
ProfilePage::ProfilePage(QString userId, QWidget *parent)
    : QWidget(parent), _userId(std::move(userId)),
      _key(makeParamsKey(QueryParams{{QStringLiteral("id"), _userId}})) {
    setObjectName(QStringLiteral("ProfilePage"));
    _tabs = new ProfileTabs(_userId, this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _stack = new QStackedWidget(this);
    outer->addWidget(_stack);
    _loading = LoadingMixin::entryLoading(_stack);
    _stack->addWidget(_loading);
    _failed = LoadingMixin::entryEmptyWithLogout(_stack);
    _stack->addWidget(_failed);

    _scroll = makeSlimScrollArea(_stack);
    _scroll->setObjectName(QStringLiteral("profileScroll"));
    auto *content = new QWidget(_scroll);
    content->setObjectName(QStringLiteral("profileContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(40, 32, 40, 24);
    column->setSpacing(24);

    // Header: the texts at the line start, the picture beside them.
    auto *header = new QHBoxLayout();
    header->setSpacing(32);
    auto *avatarBox = new QWidget(content);
    avatarBox->setFixedSize(150, 150);
    _avatar = new NetworkImage(avatarBox);
    _avatar->setGeometry(0, 0, 150, 150);
    // Half of the 150 side, which turns the square picture into a circle.
    _avatar->setCornerRadius(75);
    // Lies in the same box as the picture; _showHeader makes exactly one of the two visible.
    _defaultAvatar = ProfileWidgets::iconLabel(QStringLiteral("assets/images/user-square.svg"), 150,
                                               QColor::fromRgba(0xFF3A4350), avatarBox);
    _defaultAvatar->move(0, 0);
    header->addWidget(avatarBox, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(10);
    _name = plainLabel(QString(), StyleConstants::textHeader(), content);
    _name->setObjectName(QStringLiteral("profileName"));
    texts->addWidget(_name);
    _details = new QGridLayout();
    _details->setHorizontalSpacing(40);
    _details->setVerticalSpacing(8);
    texts->addLayout(_details);
    texts->addStretch(1);
    header->addLayout(texts, 1);
    column->addLayout(header);

    // Tab bar: three equal buttons.
    _tabBar = new QWidget(content);
    _tabBar->setObjectName(QStringLiteral("profileTabBar"));
    _tabBar->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the background to the bar, so the buttons inside do not inherit it.
    _tabBar->setStyleSheet(QStringLiteral("#profileTabBar { background: #12171D; border-radius: 14px; }"));
    auto *bar = new QHBoxLayout(_tabBar);
    bar->setContentsMargins(6, 6, 6, 6);
    bar->setSpacing(6);
    const QStringList icons{QStringLiteral("assets/images/bookmark-filled.svg"),
                            QStringLiteral("assets/images/document.svg"),
                            QStringLiteral("assets/images/messages.svg")};
    for (int i = 0; i < 3; ++i) {
        auto *button = ProfileWidgets::iconTextButton(icons[i], QStringLiteral("  ") + tabLabel(i) + QStringLiteral("  "),
                                                      _tabBar);
        button->setObjectName(QStringLiteral("profileTab%1").arg(i));
        button->setMinimumHeight(44);
        button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; "
                                             "border-radius: 10px; } QPushButton:checked { background: %1; }")
                                  .arg(kPink));
        connect(button, &QPushButton::clicked, this, [this, i] {
            // A click on a checkable button flips its mark before this runs, so clicking the
            // selected tab again would unmark it. The mark is first put back to match the tab
            // still selected; _showTab moves it when tabChanged arrives.
            _tabButtons[i]->setChecked(i == _tabs->selectedTab());
            // Cleared before selectTab, so that a failure reported during that call can set it
            // again.
            _pausedAfterFailure = false;
            _tabs->selectTab(i);
        });
        bar->addWidget(button, 1);
        _tabButtons.append(button);
    }
    column->addWidget(_tabBar);

    // Tab body: spinner, empty view (with a retry after a failure) or items.
    _body = new QStackedWidget(content);
    _spinner = new QWidget(_body);
    auto *spinnerLine = new QHBoxLayout(_spinner);
    spinnerLine->addWidget(new ArcSpinner(32, _spinner), 0, Qt::AlignHCenter | Qt::AlignTop);
    _spinner->setMinimumHeight(120);
    _body->addWidget(_spinner);
    _empty = new QWidget(_body);
    auto *emptyColumn = new QVBoxLayout(_empty);
    emptyColumn->addWidget(LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _empty));
    _retry = new QPushButton(QStringLiteral("تلاش دوباره"), _empty);
    _retry->setObjectName(QStringLiteral("tabRetry"));
    _retry->setCursor(Qt::PointingHandCursor);
    _retry->setFont(StyleConstants::textSubTitleBold().font);
    _retry->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1; "
                                         "border-radius: 10px; padding: 6px 18px; }")
                              .arg(kPink));
    _retry->hide();
    connect(_retry, &QPushButton::clicked, this, [this] {
        _pausedAfterFailure = false;
        _tabs->retry();
    });
    emptyColumn->addWidget(_retry, 0, Qt::AlignHCenter);
    _empty->setMinimumHeight(320);
    _body->addWidget(_empty);
    // The pages must be added in tab order, marks 0, lists 1, comments 2, because _showTab uses
    // the tab number as the page index.
    _kinds = new QStackedWidget(_body);
    _marks = new ItemsListWidget(0, {}, _kinds);
    _marks->setObjectName(QStringLiteral("marksGrid"));
    // Marked titles: the compact column count, 8 apart; the lists' cards:
    // the default count, 16 apart.
    _marks->setLayoutRule([](int width) { return StyleConstants::calculateItemsCount(width, true); }, 8);
    _kinds->addWidget(_marks);
    _lists = new ItemsListWidget(0, {}, _kinds);
    _lists->setObjectName(QStringLiteral("listsGrid"));
    _lists->setLayoutRule([](int width) { return StyleConstants::calculateItemsCount(width); }, 16);
    _kinds->addWidget(_lists);
    _comments = new QWidget(_kinds);
    _comments->setObjectName(QStringLiteral("commentsColumn"));
    _commentRows = new QVBoxLayout(_comments);
    _commentRows->setContentsMargins(0, 0, 0, 0);
    _commentRows->setSpacing(12);
    // This stretch must stay the last item: _showItems inserts cards before it and, on a reset,
    // removes everything but the last item.
    _commentRows->addStretch(1);
    _kinds->addWidget(_comments);
    _body->addWidget(_kinds);
    column->addWidget(_body);

    // The notice of a private profile: a lock over the text.
    _privateBox = new QWidget(content);
    _privateBox->setObjectName(QStringLiteral("privateNotice"));
    auto *noticeColumn = new QVBoxLayout(_privateBox);
    noticeColumn->setSpacing(12);
    noticeColumn->addWidget(ProfileWidgets::iconLabel(QStringLiteral("assets/images/password.svg"), 64,
                                                      StyleConstants::whiteSemi(), _privateBox),
                            0, Qt::AlignHCenter);
    _noticeText = plainLabel(QString(), StyleConstants::textTitle(), _privateBox);
    _noticeText->setObjectName(QStringLiteral("privateNoticeText"));
    _noticeText->setAlignment(Qt::AlignCenter);
    _noticeText->setWordWrap(true);
    noticeColumn->addWidget(_noticeText);
    _privateBox->hide();
    column->addWidget(_privateBox);
    column->addStretch(1);
    _scroll->setWidget(content);
    _stack->addWidget(_scroll);

    QScrollBar *scrollBar = _scroll->verticalScrollBar();
    connect(scrollBar, &QScrollBar::valueChanged, this, &ProfilePage::checkEnd);
    // The range is followed too, because new or removed content can bring the end near without the
    // scroll value changing.
    connect(scrollBar, &QScrollBar::rangeChanged, this, &ProfilePage::checkEnd);
    // After a failed page only the user's own scrolling asks again, so a
    // service that keeps failing is not asked in a loop.
    connect(scrollBar, &QScrollBar::actionTriggered, this, [this] {
        _pausedAfterFailure = false;
        // The scroll bar emits actionTriggered before its value takes the new position, so the
        // check is queued to read the position after the move.
        QTimer::singleShot(0, this, &ProfilePage::checkEnd);
    });

    connect(_tabs, &ProfileTabs::tabChanged, this, &ProfilePage::_showTab);
    connect(_tabs, &ProfileTabs::itemsReset, this, [this] { _showItems(true, 0); });
    connect(_tabs, &ProfileTabs::itemsAppended, this, [this](int from) { _showItems(false, from); });
    connect(_tabs, &ProfileTabs::loadingChanged, this, &ProfilePage::_syncBody);
    connect(_tabs, &ProfileTabs::loadFailed, this, [this] {
        // Set first, because _syncBody can change the height of the content and so the scroll
        // range, which calls checkEnd. With the flag set, that call does not ask again.
        _pausedAfterFailure = true;
        _syncBody();
        SnackMixin::showError(this, SnackMixin::serverErrorText());
    });

    _query = &userProfileProvider().get(_key);
    _followed = _query->notifier();
    // Connected before the watch is taken, so that a change raised by watch() would not be missed.
    // The direct _syncQuery call below shows the state the query already has, for which no signal
    // may come. All widgets must exist by this point, since that call may fill them.
    connect(_followed, &StateNotifier::changed, this, &ProfilePage::_syncQuery);
    _watch = _query->watch();
    _syncQuery();
}

ProfilePage::~ProfilePage() {
    // Disconnected before the watch is released, so that a change raised by the release cannot
    // call _syncQuery on a page being destroyed.
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
    _watch.release(); // the query goes with its screen
}

void ProfilePage::_syncQuery() {
    if (!_query)
        return;
    switch (_query->state()) {
    case LoadState::Loading:
        // The loading view is for the first load. Once a response has been taken, a reload leaves
        // the current view in place, so the profile does not flicker away.
        if (!_tabs->hasTakenFirstResponse()) {
            _view = View::Loading;
            _stack->setCurrentWidget(_loading);
        }
        return;
    case LoadState::Failed:
        _view = View::Failed;
        _stack->setCurrentWidget(_failed);
        return;
    case LoadState::Ready: break;
    }
    // The value is read only here, past the Loading and Failed returns, when the query is Ready.
    const UserProfileDataModel &profile = *_query->value();
    // Comes before the rest because isPrivate(), privateNotice() and the count used by _syncBody
    // are all read from _tabs afterwards.
    _tabs->takeResponse(profile);
    _showHeader(profile);
    const bool hidden = _tabs->isPrivate();
    // The notice takes the place of both the tab bar and the body, while the header is shown in
    // either case.
    _tabBar->setVisible(!hidden);
    _body->setVisible(!hidden);
    _privateBox->setVisible(hidden);
    _noticeText->setText(_tabs->privateNotice());
    _view = View::Profile;
    _stack->setCurrentWidget(_scroll);
    _syncBody();
}

// Runs for every ready response, so it must replace what an earlier one left: the picture choice,
// the detail rows and their recorded texts.
void ProfilePage::_showHeader(const UserProfileDataModel &profile) {
    _name->setText(profile.name.value_or(QString()).toUpper());
    const QString avatar = profile.avatar.value_or(QString());
    _avatar->setVisible(!avatar.isEmpty());
    _defaultAvatar->setVisible(avatar.isEmpty());
    // The source is set only when it differs, so a repeated response with the same picture does
    // not set it again.
    if (!avatar.isEmpty() && _avatar->source() != avatar)
        _avatar->setSource(avatar);

    // takeAt() hands over the layout item but does not delete the widget in it, so both are
    // deleted here. It returns null once the grid is empty, which ends the loop.
    while (QLayoutItem *item = _details->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _detailTexts.clear();
    QWidget *owner = _name->parentWidget();
    // Puts the label and value into column 0 and the optional tag into column 1. The tag pointer
    // is used only during the call, so it may point into the response.
    auto addRow = [&](int row, const QString &label, const QString &value, const ProfileTag *tag) {
        auto *line = new QWidget(owner);
        auto *pair = new QHBoxLayout(line);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(6);
        if (!label.isEmpty())
            pair->addWidget(plainLabel(label + QStringLiteral(":"), StyleConstants::textSubTitleSemiWhite(), line));
        auto *shown = plainLabel(value, StyleConstants::textSubTitleBold(), line);
        alignToLineStart(shown);
        pair->addWidget(shown);
        pair->addStretch(1);
        _details->addWidget(line, row, 0);
        QString tagText;
        if (tag) {
            auto *tagLine = new QWidget(owner);
            auto *tagRow = new QHBoxLayout(tagLine);
            tagRow->setContentsMargins(0, 0, 0, 0);
            tagRow->setSpacing(6);
            if (!tag->icon.isEmpty())
                tagRow->addWidget(ProfileWidgets::iconLabel(QStringLiteral("assets/images/") + tag->icon +
                                                                QStringLiteral(".svg"),
                                                            18, StyleConstants::pink(), tagLine));
            tagRow->addWidget(plainLabel(tag->text, StyleConstants::textSubTitle(), tagLine));
            tagRow->addStretch(1);
            _details->addWidget(tagLine, row, 1);
            tagText = tag->text;
        }
        // Records the row as text for detailRows(): label "A" and value "B" give "A: B", and an
        // empty label gives just "B". The second text stays empty when the row has no tag.
        _detailTexts.append({label.isEmpty() ? value : label + QStringLiteral(": ") + value, tagText});
    };
    const ProfileDetails &details = profile.details;
    if (!details.list.isEmpty() || !details.tags.isEmpty()) {
        // The longer list sets the number of rows. With 2 pairs and 3 tags there are 3 rows:
        // value(2) is past the end and yields a default pair, so the third tag still gets its row.
        // With 3 pairs and 2 tags the last row gets a null tag.
        const int rows = int(qMax(details.list.size(), details.tags.size()));
        for (int i = 0; i < rows; ++i) {
            const ProfileLabelValue pair = details.list.value(i);
            addRow(i, pair.label, pair.value, i < details.tags.size() ? &details.tags[i] : nullptr);
        }
    } else {
        // Used when the response has neither pairs nor tags: the rows come from the separate text
        // fields, and a missing one leaves its label with an empty value.
        addRow(0, QStringLiteral("جنسیت"), profile.genderText.value_or(QString()), nullptr);
        addRow(1, QStringLiteral("سن"), profile.ageText.value_or(QString()), nullptr);
        addRow(2, QStringLiteral("تاریخ عضویت"), profile.joinText.value_or(QString()), nullptr);
    }
    _details->setColumnStretch(1, 1);
}

QList<QPair<QString, QString>> ProfilePage::detailRows() const {
    return _detailTexts;
}

// The cells read the items when they are built, so a further page builds
// only its own cells.
ItemsListWidget::CellBuilder ProfilePage::_markCell() const {
    // A guarded pointer, since the grid keeps the builder for later pages and may still hold it
    // when _tabs is gone. An index past the end gives a default item through value() and does not
    // fail.
    QPointer<ProfileTabs> tabs = _tabs;
    return [tabs](int i) -> QWidget * {
        return tabs ? new MovieItemWidget(MovieTileData::fromRelated(tabs->marks().value(i))) : nullptr;
    };
}

ItemsListWidget::CellBuilder ProfilePage::_listCell() const {
    QPointer<ProfileTabs> tabs = _tabs;
    return [tabs](int i) -> QWidget * { return tabs ? new PublicListCard(tabs->lists().value(i)) : nullptr; };
}

// Sets every button, not just the new one, so exactly the selected tab is marked even if a click
// has changed a mark.
void ProfilePage::_showTab() {
    const int selected = _tabs->selectedTab();
    for (int i = 0; i < _tabButtons.size(); ++i)
        _tabButtons[i]->setChecked(i == selected);
    _kinds->setCurrentIndex(selected);
}

// A reset replaces the content of the selected tab. Otherwise the two grids just get the new total
// and keep their builder, while the comments use `from`, the index of the first new item: with 20
// shown and 30 held, from is 20 and ten cards are added.
void ProfilePage::_showItems(bool reset, int from) {
    switch (_tabs->selectedTab()) {
    case 0:
        if (reset)
            _marks->setItems(_tabs->count(), _markCell());
        else
            _marks->setCount(_tabs->count());
        break;
    case 1:
        if (reset)
            _lists->setItems(_tabs->count(), _listCell());
        else
            _lists->setCount(_tabs->count());
        break;
    default: {
        if (reset) {
            // Stops at one item, the trailing stretch. The cards are deleted along with their
            // layout items, as the layout does not own them.
            while (_commentRows->count() > 1) {
                QLayoutItem *item = _commentRows->takeAt(0);
                delete item->widget();
                delete item;
            }
            from = 0;
        }
        const auto &comments = _tabs->comments();
        // Inserts before the stretch: with 3 cards the count is 4, so the new card goes to index 3
        // and the stretch moves to 4.
        for (int i = from; i < comments.size(); ++i)
            _commentRows->insertWidget(_commentRows->count() - 1, new CommentCard(comments[i], _comments));
        break;
    }
    }
    _syncBody();
    // Queued so that the new cells can be laid out first. If the items still do not reach past the
    // view, this check asks for more without any scrolling.
    QTimer::singleShot(0, this, &ProfilePage::checkEnd);
}

// Chooses the body from the item count and the loading state. The spinner stands in only while
// there is nothing to show; with items present they stay visible during a load, and the grid of
// the selected tab is marked busy.
void ProfilePage::_syncBody() {
    const bool empty = _tabs->count() == 0;
    if (empty && _tabs->loading()) {
        _tabBody = TabBody::Spinner;
        _body->setCurrentWidget(_spinner);
    } else if (empty) {
        _tabBody = TabBody::Empty;
        // The empty view serves two cases, a tab that really has no items and a first load that
        // failed; the retry button is offered in the second.
        _retry->setVisible(_tabs->failed());
        _body->setCurrentWidget(_empty);
    } else {
        _tabBody = TabBody::Items;
        _body->setCurrentWidget(_kinds);
    }
    _marks->setBusy(_tabs->loading() && !empty && _tabs->selectedTab() == 0);
    _lists->setBusy(_tabs->loading() && !empty && _tabs->selectedTab() == 1);
}

void ProfilePage::checkEnd() {
    // Each test rules out a request that would be wrong now: no profile on screen, a failure the
    // user has not answered, a private profile, a load already running, or a first page that is
    // not there yet.
    if (_view != View::Profile || _pausedAfterFailure || _tabs->isPrivate() || _tabs->loading() ||
        _tabs->count() == 0 || !_scroll->isVisible())
        return;
    const QScrollBar *bar = _scroll->verticalScrollBar();
    // With a maximum of 1000 and a value of 950, 50 remain to be compared with endDistance. A body
    // that fits the view has a maximum of 0, so nothing remains and it counts as at its end.
    if (bar->maximum() - bar->value() <= endDistance)
        _tabs->loadMore();
}

#include "moc_profile_page.cpp"
