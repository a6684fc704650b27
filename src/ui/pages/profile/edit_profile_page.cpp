/*
 * Shows the account's data and a password form side by side, and sends changes of either to the
 * service. The dashboard record drives the page: each change of its query runs _syncRecord(),
 * which picks the loading, failure or form view and fills the fields the first time a record is
 * ready. Saving compares the fields with _start, the values of the latest record, and success
 * invalidates that record. Gender lives in a shared cell, visibility in the page itself. The
 * panels have no layout above them and are placed by hand whenever the space changes.
 */
#include "ui/pages/profile/edit_profile_page.h"

#include "core/repositories/dashboard/dashboard_data_provider.h"
#include "core/shell/navigation_target.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/feedback/form_keys.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/profile/edit_profile_text_field.h"
#include "ui/pages/profile/profile_widgets.h"
#include "ui/pages/profile/side_choice.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kDone = QStringLiteral("با موفقیت انجام شد");

// Makes a titled box and hands back two things: the box as the result, and through body the column
// for the caller to fill. The heading stays outside the scroll area, so it remains in sight while
// the content scrolls. Callers reach the scrolled widget as the column's parent and use it as the
// parent of their controls.
QWidget *panel(const QString &title, QWidget *parent, QVBoxLayout **body) {
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("accountPanel"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#accountPanel { background: #0D1116; border: 1px solid #232A33; border-radius: 20px; }"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(8);
    auto *heading = plainLabel(title, StyleConstants::textTitle(), box);
    heading->setContentsMargins(24, 0, 24, 0);
    column->addWidget(heading);
    // The panels get a limited share of the window's height, so a form taller than that has to
    // scroll.
    QScrollArea *scroll = makeSlimScrollArea(box);
    auto *inner = new QWidget(scroll);
    *body = new QVBoxLayout(inner);
    (*body)->setContentsMargins(24, 8, 24, 8);
    (*body)->setSpacing(12);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    return box;
}

QLabel *rowLabel(const QString &text, QWidget *parent) {
    return plainLabel(text, StyleConstants::textSubTitle(), parent);
}
} // namespace

// Builds all the widgets first and starts following the record last, because _syncRecord() writes
// straight into the fields, the badge and the stack.
EditProfilePage::EditProfilePage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EditProfilePage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 16);
    column->setSpacing(16);
    auto *bar = new QHBoxLayout();
    auto *back = new QToolButton(this);
    back->setObjectName(QStringLiteral("editProfileBack"));
    back->setIcon(QIcon(ProfileWidgets::tintedIcon(QStringLiteral("assets/images/arrow-right.svg"), QSize(24, 24), Qt::white)));
    back->setIconSize(QSize(24, 24));
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(back, &QToolButton::clicked, this, [] { screensProvider().removeScreen(); });
    bar->addWidget(back);
    auto *title = plainLabel(QStringLiteral("ویرایش اطلاعات"), StyleConstants::textSemiHeader(), this);
    bar->addWidget(title);
    bar->addStretch(1);
    column->addLayout(bar);

    _stack = new QStackedWidget(this);
    column->addWidget(_stack, 1);
    // The order of adding counts: loading is page 0, failure page 1 and the form page 2, and
    // _syncRecord() selects the form by that number.
    _loading = LoadingMixin::entryLoading(_stack);
    _stack->addWidget(_loading);
    _failed = LoadingMixin::entryEmptyWithLogout(_stack);
    _stack->addWidget(_failed);
    // The stack stretches this holder over the whole page; the panels inside it can then be
    // smaller and centred.
    auto *holder = new QWidget(_stack);
    _panels = new QWidget(holder);
    auto *row = new QHBoxLayout(_panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    _editPanel = _buildEditPanel(_panels);
    _passwordPanel = _buildPasswordPanel(_panels);
    row->addWidget(_editPanel, 3);
    row->addWidget(_passwordPanel, 2);
    _stack->addWidget(holder);
    // Installed only now that _panels exists, since the filter reads it for every event it sees.
    holder->installEventFilter(this);

    _genderFollowed = selectedEditProfileGenderProvider().notifier();
    connect(_genderFollowed, &StateNotifier::changed, this, &EditProfilePage::_showGender);
    // Shows the value the cell already has; the connection reports later changes only.
    _showGender();
    _showVisibility();

    _query = &dashboardDataProvider();
    _followed = _query->notifier();
    // Connected before watching starts, so a change reported during watch() is not missed. The
    // direct call of _syncRecord() afterwards covers a record that is already there and causes no
    // signal.
    connect(_followed, &StateNotifier::changed, this, &EditProfilePage::_syncRecord);
    _watch = _query->watch();
    _syncRecord();
}

// Both notifiers belong to shared providers. Cutting the connections here keeps a late change from
// calling into a page whose members are already being destroyed; QObject itself would drop them
// only after that.
EditProfilePage::~EditProfilePage() {
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
    if (_genderFollowed)
        disconnect(_genderFollowed, nullptr, this, nullptr);
}

// Creates the account form with empty texts; the values come from _syncRecord(). The fields become
// members because that method and currentValues() need them later.
QWidget *EditProfilePage::_buildEditPanel(QWidget *parent) {
    QVBoxLayout *body = nullptr;
    QWidget *box = panel(QStringLiteral("   ویرایش اطلاعات  "), parent, &body);
    QWidget *inner = body->parentWidget();
    _badge = plainLabel(QStringLiteral("TX"), StyleConstants::textSemiHeader(), inner);
    _badge->setObjectName(QStringLiteral("userBadge"));
    _badge->setFixedSize(72, 72);
    _badge->setAlignment(Qt::AlignCenter);
    // A radius of half the fixed size of 72 turns the square label into a circle.
    _badge->setStyleSheet(QStringLiteral("QLabel { color: white; background: #FF437E; border-radius: 36px; }"));
    body->addWidget(_badge, 0, Qt::AlignHCenter);

    auto *names = new QHBoxLayout();
    names->setSpacing(16);
    _displayName = new EditProfileTextField(nullptr, QStringLiteral("assets/images/user-edit.svg"),
                                            QStringLiteral("نام نمایشی"), QString(), true,
                                            QStringLiteral("نام نمایشی"), inner);
    _userName = new EditProfileTextField(nullptr, QStringLiteral("assets/images/user-square.svg"),
                                         QStringLiteral("نام کاربری"), QString(), false,
                                         QStringLiteral("نام کاربری"), inner);
    names->addWidget(_displayName, 1);
    names->addWidget(_userName, 1);
    body->addLayout(names);

    auto *contact = new QHBoxLayout();
    contact->setSpacing(16);
    _email = new EditProfileTextField(nullptr, QStringLiteral("assets/images/atsign.svg"),
                                      QStringLiteral("آدرس ایمیل"), QString(), true, QStringLiteral("آدرس ایمیل"),
                                      inner, TarnTextField::InputKind::Email);
    _mobile = new EditProfileTextField(nullptr, QStringLiteral("assets/images/tel.svg"),
                                       QStringLiteral("شماره موبایل"), QString(), false,
                                       QStringLiteral("شماره موبایل"), inner, TarnTextField::InputKind::Phone);
    contact->addWidget(_email, 1);
    contact->addWidget(_mobile, 1);
    body->addLayout(contact);

    auto *choices = new QHBoxLayout();
    choices->setSpacing(16);
    auto *genderColumn = new QVBoxLayout();
    genderColumn->addWidget(rowLabel(QStringLiteral("جنسیت"), inner));
    _gender = new SideChoice({QStringLiteral("  مرد  "), QStringLiteral("  زن  ")},
                             {QStringLiteral("assets/images/man.svg"), QStringLiteral("assets/images/woman.svg")}, inner);
    _gender->setObjectName(QStringLiteral("genderChoice"));
    // A press only sets the shared cell. The mark on the button follows by way of the notifier and
    // _showGender(), just as when the cell is set from elsewhere.
    connect(_gender, &SideChoice::pressed, this, [](int i) { selectedEditProfileGenderProvider().set(i); });
    genderColumn->addWidget(_gender);
    choices->addLayout(genderColumn, 1);
    _age = new EditProfileTextField(nullptr, QStringLiteral("assets/images/calendar.svg"), QStringLiteral("سن"),
                                    QString(), true, QStringLiteral("سن"), inner, TarnTextField::InputKind::Number);
    choices->addWidget(_age, 1);
    body->addLayout(choices);

    body->addWidget(rowLabel(QStringLiteral("پروفایل"), inner));
    _visibility = new SideChoice({QStringLiteral("  خصوصی  "), QStringLiteral("  عمومی  ")},
                                 {QStringLiteral("assets/images/password.svg"), QStringLiteral("assets/images/unlock.svg")},
                                 inner);
    _visibility->setObjectName(QStringLiteral("visibilityChoice"));
    // Visibility has no cell and so no notifier: the handler has to store the value and redraw the
    // choice itself.
    connect(_visibility, &SideChoice::pressed, this, [this](int i) {
        _visibilityValue = i;
        _showVisibility();
    });
    body->addWidget(_visibility);

    auto *actions = new QHBoxLayout();
    actions->setSpacing(12);
    auto *open = new QPushButton(QStringLiteral("ورود به پروفایل"), inner);
    open->setObjectName(QStringLiteral("openProfile"));
    open->setCursor(Qt::PointingHandCursor);
    open->setFont(StyleConstants::textSubTitleBold().font);
    open->setMinimumHeight(50);
    open->setStyleSheet(QStringLiteral("QPushButton { color: #FF437E; background: transparent; border: 1px solid #FF437E; "
                                       "border-radius: 16px; padding: 0 18px; }"));
    // The id is read at the moment of the press, as it is not known yet while the panel is being
    // built.
    connect(open, &QPushButton::clicked, this, [this] {
        NavigationTarget target;
        target.identifier = QStringLiteral("ProfilePage");
        target.searchParams.insert(QStringLiteral("id"), _accountId);
        ScreenRegistry::open(target);
    });
    // The task that editProfile() returns is dropped on purpose: a QCoro task starts running at
    // once and goes on without its handle.
    _save = new TarnActionButton(QStringLiteral("ذخیره"), QString(), StyleConstants::pink(), 160,
                                 [this] { editProfile(); }, inner);
    _save->setObjectName(QStringLiteral("saveProfile"));
    actions->addWidget(open);
    actions->addStretch(1);
    actions->addWidget(_save);
    body->addLayout(actions);
    body->addStretch(1);
    FormKeys::submitOnEnter(inner, _save);
    return box;
}

QWidget *EditProfilePage::_buildPasswordPanel(QWidget *parent) {
    QVBoxLayout *body = nullptr;
    QWidget *box = panel(QStringLiteral("  تغییر رمز عبور  "), parent, &body);
    QWidget *inner = body->parentWidget();
    auto *pictures = new QHBoxLayout();
    pictures->addStretch(1);
    pictures->addWidget(ProfileWidgets::iconLabel(QStringLiteral("assets/images/password.svg"), 56,
                                                  StyleConstants::pink(), inner));
    pictures->addSpacing(12);
    pictures->addWidget(ProfileWidgets::iconLabel(QStringLiteral("assets/images/user-shield.svg"), 56,
                                                  StyleConstants::whiteSemi(), inner));
    pictures->addStretch(1);
    body->addLayout(pictures);
    // Adds a password field to the column and returns it, so the order of the three calls below is
    // the order on screen. The final true is passed for these fields alone; the account form
    // leaves that argument out.
    auto field = [&](const QString &text) {
        auto *f = new EditProfileTextField(nullptr, QStringLiteral("assets/images/password.svg"), text, QString(),
                                           true, text, inner, TarnTextField::InputKind::Text, true);
        body->addWidget(f);
        return f;
    };
    _oldPassword = field(QStringLiteral("رمز عبور فعلی"));
    _newPassword = field(QStringLiteral("رمز عبور جدید"));
    _repeatPassword = field(QStringLiteral("تکرار رمز عبور جدید"));
    _changePassword = new TarnActionButton(QStringLiteral("تغییر رمز عبور"), QString(), StyleConstants::pink(), 200,
                                           [this] { editPassword(); }, inner);
    _changePassword->setObjectName(QStringLiteral("changePassword"));
    body->addWidget(_changePassword, 0, Qt::AlignHCenter);
    body->addStretch(1);
    FormKeys::submitOnEnter(inner, _changePassword);
    return box;
}

// Brings the page in line with the query's state. Before the form has been filled, a failure shows
// the failure view and any other unfinished state the loading view. Once it has been filled,
// neither replaces the form, so a reload after a save does not take the user's input off the
// screen.
void EditProfilePage::_syncRecord() {
    if (!_query)
        return;
    if (_query->state() == LoadState::Failed && !_filled) {
        _view = View::Failed;
        _stack->setCurrentWidget(_failed);
        return;
    }
    if (_query->state() != LoadState::Ready) {
        if (!_filled) {
            _view = View::Loading;
            _stack->setCurrentWidget(_loading);
        }
        // A filled form also leaves here during a reload or after a failed one, with _start still
        // holding the last good record.
        return;
    }
    // The value may be dereferenced only because every state but Ready has returned above.
    const DashboardDataModel &record = *_query->value();
    const ProfileEditValues fromRecord = ProfileEditValues::fromRecord(record);
    _accountId = record.id ? QString::number(*record.id) : QString();
    const QString userName = record.username.value_or(QString());
    // The first two characters of the user name: "sample" gives "sa", and an empty or absent name
    // gives "TX".
    _badge->setText(userName.isEmpty() ? QStringLiteral("TX") : userName.left(2));
    // The saved display name doubles as the placeholder, so it stays visible when the field is
    // cleared. It is dereferenced only after the test has shown that it is there and not empty.
    _displayName->field()->lineEdit()->setPlaceholderText(
        record.displayName.value_or(QString()).isEmpty() ? QStringLiteral("نام نمایشی") : *record.displayName);
    // Only the value 1 counts as verified. A verified address gets the badge and can no longer be
    // edited.
    const bool emailVerified = record.emailVerify == 1;
    _email->setBadge(emailVerified ? QStringLiteral("تایید شده") : QString());
    _email->field()->setEnabled(!emailVerified);
    // The number can be edited only if the account's flag allows it and the number is not verified
    // yet; a missing flag counts as no.
    _mobile->field()->setEnabled(record.accountVerifyMobile.value_or(false) && record.mobileVerify != 1);
    // The visibility follows the record's value.
    _visibilityValue = fromRecord.visibility;
    _showVisibility();
    if (!_filled) {
        // Once: later redraws keep what the user typed.
        _filled = true;
        _displayName->setText(fromRecord.displayName);
        _userName->setText(userName);
        _email->setText(fromRecord.email);
        _mobile->setText(fromRecord.mobile);
        _age->setText(fromRecord.age);
        // Written to the shared cell rather than to the control, which follows through
        // _showGender().
        selectedEditProfileGenderProvider().set(fromRecord.gender);
    }
    // A save compares against what the service holds now.
    _start = fromRecord;
    _view = View::Form;
    // The holder with both panels, added third to the stack.
    _stack->setCurrentIndex(2);
}

void EditProfilePage::_showGender() {
    _gender->setChosen(selectedEditProfileGenderProvider().value());
}

void EditProfilePage::_showVisibility() {
    _visibility->setChosen(_visibilityValue);
}

// Collects what the form holds now, in the same structure as _start so that the two can be
// compared. Gender comes from the shared cell and visibility from the member, not from their
// controls. The user name is shown on the page but is not collected.
ProfileEditValues EditProfilePage::currentValues() const {
    ProfileEditValues v;
    v.displayName = _displayName->text();
    v.email = _email->text();
    v.mobile = _mobile->text();
    v.age = _age->text();
    v.gender = selectedEditProfileGenderProvider().value();
    v.visibility = _visibilityValue;
    return v;
}

// Sends the account form and reports the outcome. The page can be destroyed while the answer is
// awaited, so what follows the wait is in two parts: the record and the messages, which do without
// the page, and the button and flag, which need it.
QCoro::Task<void> EditProfilePage::editProfile() {
    // A second call during a save ends here, including one that does not come through the disabled
    // button.
    if (_saving)
        co_return;
    _saving = true;
    _save->setEnabled(false);
    QPointer<EditProfilePage> self = this;
    // Fetched before the wait, because window() cannot be asked of a page that has gone. The
    // message can then still appear after the user has left.
    QPointer<QWidget> window = this->window();
    const ActionOutcome outcome = co_await ProfileActions::save(ProfileActions::profileBody(_start, currentValues()));
    if (outcome.done()) {
        // Stands before the check of self, so the shared record is invalidated even when the page
        // was closed in the meantime.
        dashboardDataProvider().invalidate();
        if (window)
            SnackMixin::showSuccess(window, kDone);
    } else if (outcome.kind == ActionOutcome::Kind::Refused && window) {
        // Reached only for a refusal; other unsuccessful outcomes show no message from here.
        SnackMixin::showError(window, SnackMixin::serverErrorText());
    }
    // From here on members are touched, which needs a living page.
    if (!self)
        co_return;
    _saving = false;
    _save->setEnabled(true);
}

// Sends the three password texts and reports the outcome. Whether the new password and its
// repetition agree is not compared here; both go to passwordBody(). Unlike editProfile(), it
// checks self straight after the wait, so a page closed in the meantime shows no message at all.
QCoro::Task<void> EditProfilePage::editPassword() {
    if (_changingPassword)
        co_return;
    _changingPassword = true;
    _changePassword->setEnabled(false);
    QPointer<EditProfilePage> self = this;
    QPointer<QWidget> window = this->window();
    const ActionOutcome outcome = co_await ProfileActions::save(
        ProfileActions::passwordBody(_oldPassword->text(), _newPassword->text(), _repeatPassword->text()));
    if (!self)
        co_return;
    _changingPassword = false;
    _changePassword->setEnabled(true);
    if (outcome.done()) {
        // The fields are cleared on success only; after a refusal the texts stay, so the user can
        // correct them.
        _oldPassword->setText(QString());
        _newPassword->setText(QString());
        _repeatPassword->setText(QString());
        SnackMixin::showSuccess(window, kDone);
    } else if (outcome.kind == ActionOutcome::Kind::Refused) {
        // A refusal shows the message that came with it, and the general error text when there is
        // none.
        SnackMixin::showError(window, outcome.message.isEmpty() ? SnackMixin::serverErrorText() : outcome.message);
    }
}

// Handles changes of the page's own size; eventFilter() adds those of the holder.
void EditProfilePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _placePanels();
}

bool EditProfilePage::eventFilter(QObject *watched, QEvent *event) {
    // The stack may size the holder later than the page gets its own resize event, for instance
    // when the form first replaces the loading view. Placing the panels on the holder's resize and
    // show uses its real size.
    if (watched == _panels->parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        _placePanels();
    // The events are only observed; the base class decides, so the holder still gets them.
    return QWidget::eventFilter(watched, event);
}

void EditProfilePage::_placePanels() {
    // Together 70 % of the window wide and high, centred in the page.
    QWidget *holder = _panels->parentWidget();
    // Looked up on each call, since the page may have been put into another window after it was
    // built.
    const QWidget *top = window();
    // The window sets the size and the holder limits it. In a window of 1600 by 900 with a holder
    // of 1500 by 760, the panels get 1120 by 630 and start at (190, 65).
    const int w = qMin(holder->width(), int(top->width() * 0.7));
    const int h = qMin(holder->height(), int(top->height() * 0.7));
    _panels->setGeometry((holder->width() - w) / 2, qMax(0, (holder->height() - h) / 2), w, h);
}

#include "moc_edit_profile_page.cpp"
