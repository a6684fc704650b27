/*
 * Shows the sign-in and registration forms to a signed-out user and the dashboard to a signed-in
 * one. Four state cells feed one refresh, which condenses them into a small set of inputs and
 * rebuilds the page only when that set differs from the one last built. Buttons mostly write to
 * the cells and let the refresh follow. The typed text lives in controllers owned by the page, so
 * it survives each rebuild of the form. Submitting asks for a captcha first, then sends the
 * request; both waits guard against the page being deleted meanwhile.
 */
#include "ui/feedback/form_keys.h"
#include "ui/pages/signin/signin_page.h"

#include "core/account/sign_in_requests.h"
#include "core/account/sign_in_service.h"
#include "core/account/sign_in_state.h"
#include "core/api/end_points.h"
#include "core/repositories/splash/splash_data_provider.h"
#include "core/state/state_container.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/svg_icon.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_controller.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/signin/captcha_dialog.h"
#include "ui/pages/signin/easy_login_page.h"
#include "ui/resources/assets.h"
#include "ui/shell/screen_registry.h"
#include "ui/style/style_constants.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both shares are of the whole window, not of this page; _place caps the results at the page's own
// size.
constexpr double kBoxWidthShare = 0.47;
constexpr double kBoxHeightShare = 0.70;
constexpr int kLogoSide = 64;

// The colours are fixed when a tab is built. Switching tabs rebuilds the box, and that is what
// moves the highlight.
QString tabStyle(bool shown) {
    return shown ? QStringLiteral("QPushButton { color: white; background: #FF437E; border: none; border-radius: 12px; "
                                  "padding: 8px 22px; }")
                 : QStringLiteral("QPushButton { color: white; background: #1B2129; border: none; border-radius: 12px; "
                                  "padding: 8px 22px; } QPushButton:hover { background: #262D37; }");
}

} // namespace

// The controllers are children of the page rather than of a form. _email and _password serve both
// forms, so an address typed in one tab is there in the other.
SigninPage::SigninPage(QWidget *parent)
    : QWidget(parent), _layout(new QVBoxLayout(this)), _email(new TarnTextController(this)),
      _password(new TarnTextController(this)), _name(new TarnTextController(this)),
      _username(new TarnTextController(this)), _mobile(new TarnTextController(this)),
      _referral(new TarnTextController(this)), _age(new TarnTextController(this)),
      _password2(new TarnTextController(this)) {
    setObjectName(QStringLiteral("SigninPage"));
    _layout->setContentsMargins(0, 0, 0, 0);

    Query<bool> &token = StateContainer::instance().jwtTokenProvider();
    _tokenWatch = token.watch();
    _recordWatch = splashDataProvider().watch();
    // All four cells lead to the same slot, which reads everything afresh, so the order in which
    // they change does not matter.
    for (StateNotifier *notifier : {token.notifier(), splashDataProvider().notifier(),
                                    selectedSignInPageProvider().notifier(), selectedGenderProvider().notifier()})
        connect(notifier, &StateNotifier::changed, this, &SigninPage::_refresh);
    // The signals report only later changes; this call builds the page from the present state.
    _refresh();
}

// _place installs a filter only on a window other than the page itself, so only then is there one
// to take out.
SigninPage::~SigninPage() {
    if (QWidget *shown = window(); shown && shown != this)
        shown->removeEventFilter(this);
}

// Turns the state cells into the values the page is built from. Anything that affects what is
// built belongs in here, or a change to it will not cause a rebuild.
SigninPage::Inputs SigninPage::_currentInputs() const {
    Inputs inputs;
    const Query<bool> &token = StateContainer::instance().jwtTokenProvider();
    // Until the token has been read, the content keeps the default from Inputs.
    if (token.state() == LoadState::Ready && token.value())
        inputs.content = *token.value() ? Content::Dashboard : Content::Forms;
    // Leaves the form values at their defaults, so a change of tab or gender does not count as a
    // difference while no form is shown.
    if (inputs.content != Content::Forms)
        return inputs;
    // Any value but 1 counts as 0, so tab and gender are always 0 or 1 and gender can be compared
    // with an index into _genders.
    inputs.tab = selectedSignInPageProvider().value() == 1 ? 1 : 0;
    inputs.gender = selectedGenderProvider().value() == 1 ? 1 : 0;
    const Query<SplashDataModel> &record = splashDataProvider();
    // While the record is not ready the form is built without the referral field and the SMS link;
    // its arrival brings a new refresh that can add them.
    if (record.state() == LoadState::Ready && record.value()) {
        inputs.referral = record.value()->affiliateEnable.value_or(false);
        // The presence of the caption is what switches the link on. A record that enables it
        // without a caption gives an empty string, not an empty optional.
        if (record.value()->forgetBySms && record.value()->forgetBySms->enable)
            inputs.smsCaption = record.value()->forgetBySms->formCaption.value_or(QString());
    }
    return inputs;
}

// _built is empty before the first build and then equals no inputs, so the first call does not
// return early.
void SigninPage::_refresh() {
    const Inputs inputs = _currentInputs();
    if (_built == inputs)
        return;
    _rebuild(inputs);
}

void SigninPage::_rebuild(const Inputs &inputs) {
    // The gender choice only repaints its two halves; the form keeps focus.
    if (_built && _built->content == Content::Forms && inputs.content == Content::Forms &&
        _built->tab == inputs.tab && _built->referral == inputs.referral && _built->smsCaption == inputs.smsCaption &&
        _genders.size() == 2) {
        for (int i = 0; i < 2; ++i)
            if (_genders[i])
                _genders[i]->setChecked(i == inputs.gender);
        // Recorded here too; otherwise the next refresh would compare against the old gender.
        _built = inputs;
        return;
    }
    const bool dashboardStays = _built && _built->content == Content::Dashboard &&
                                inputs.content == Content::Dashboard && _dashboard;
    // Stored before anything is built, because _buildTabs reads the shown tab from it.
    _built = inputs;
    _content = inputs.content;
    if (dashboardStays)
        return;
    // The old widgets are hidden at once but deleted later: a rebuild can start from a click on a
    // tab inside the old box, and that button must outlive its own signal.
    for (QWidget *old : {_box.data(), _dashboard.data(), _logo.data()})
        if (old) {
            old->hide();
            old->deleteLater();
        }
    // The old widgets exist until the event loop deletes them, so the lists are emptied now to
    // keep field() and link() from finding them.
    _fields.clear();
    _links.clear();
    _genders.clear();
    _submit = nullptr;
    _signInTab = nullptr;
    _registerTab = nullptr;

    if (inputs.content == Content::Dashboard) {
        // Shown in place when this build has the dashboard; nothing otherwise.
        if (QWidget *dashboard = ScreenRegistry::build(QStringLiteral("DashboardPage"))) {
            dashboard->setParent(this);
            // Only the dashboard goes into the layout. The box and the logo are positioned by hand
            // in _place.
            _layout->addWidget(dashboard);
            _dashboard = dashboard;
            dashboard->show();
        }
        return;
    }
    // For any other content the page stays empty.
    if (inputs.content == Content::Forms)
        _buildBox(inputs);
}

// Builds the tabs, the form for the chosen tab and the logo, then positions and focuses them.
// _fields, _links and _genders must be empty on entry, as the helpers append to them.
void SigninPage::_buildBox(const Inputs &inputs) {
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("SigninBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and background off the child widgets, which a bare rule
    // would also style.
    box->setStyleSheet(QStringLiteral("QWidget#SigninBox { background: #0B0F14; border: 1px solid #303032; "
                                      "border-radius: 20px; }"));
    _box = box;
    auto *outer = new QVBoxLayout(box);
    // The lower half of the logo covers the top 32 pixels of the box; 12 more give a top margin of
    // 44.
    outer->setContentsMargins(28, kLogoSide / 2 + 12, 28, 20);
    outer->setSpacing(12);
    outer->addWidget(_buildTabs(box), 0, Qt::AlignHCenter);

    // Only the form scrolls; the tabs above it stay in place.
    auto *scroll = makeSlimScrollArea(box);
    scroll->setObjectName(QStringLiteral("SigninScroll"));
    auto *form = new QWidget(scroll);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(4, 8, 4, 8);
    column->setSpacing(10);
    if (inputs.tab == 0)
        _buildSignInForm(column, form, inputs);
    else
        _buildRegistrationForm(column, form, inputs);
    column->addStretch(1);
    scroll->setWidget(form);
    outer->addWidget(scroll, 1);

    // A child of the page, not of the box, because its upper half stands above the box and would
    // be clipped there.
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("SigninLogo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/mini-logo.png"))
                        .scaled(kLogoSide, kLogoSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setFixedSize(kLogoSide, kLogoSide);
    logo->setAlignment(Qt::AlignCenter);
    _logo = logo;
    // Children added to a parent that is already visible stay hidden until shown, and most
    // rebuilds happen on a visible page.
    box->show();
    logo->show();
    // Needs _box, _logo and _submit to be set, so it runs after all of them are built.
    _place();
    _focusFirstField();
}

// Called after each build of the box and again when the page is shown, since a form built in the
// constructor is not yet visible and gets no focus then.
void SigninPage::_focusFirstField() {
    // The user can type at once: the form's first field takes the keys when
    // the form appears, unless the keys are already somewhere in it.
    if (!isVisible() || !_box || _fields.isEmpty() || !_fields.first())
        return;
    if (QWidget *focused = window()->focusWidget(); focused && _box->isAncestorOf(focused))
        return;
    _fields.first()->editor()->setFocus(Qt::OtherFocusReason);
}

QWidget *SigninPage::_buildTabs(QWidget *parent) {
    auto *tabs = new QWidget(parent);
    tabs->setObjectName(QStringLiteral("SigninTabs"));
    auto *row = new QHBoxLayout(tabs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Comes from the inputs being built, not from the cell, so the highlight matches the form
    // below it.
    const int shown = _built ? _built->tab : 0;
    auto makeTab = [&](const QString &text, int index) {
        auto *button = new QPushButton(text, tabs);
        button->setFont(StyleConstants::textSubTitleBold().font);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(tabStyle(index == shown));
        // Only sets the cell. The change comes back through _refresh, which replaces the whole
        // box, this button included; pressing the shown tab leaves the inputs equal and builds
        // nothing.
        connect(button, &QPushButton::clicked, this, [index] { selectedSignInPageProvider().set(index); });
        row->addWidget(button);
        return button;
    };
    _signInTab = makeTab(QStringLiteral("  ورود  "), 0);
    _registerTab = makeTab(QStringLiteral("ثبت نام"), 1);
    return tabs;
}

// Adds one labelled field and records it. The kind is an InputKind passed as int, so callers must
// cast from a real enumerator.
TarnTextField *SigninPage::_addField(QVBoxLayout *column, QWidget *parent, const QString &label,
                                     const QString &hint, const QString &icon, TarnTextController *text,
                                     bool hidden, int kind) {
    TarnTextField::Options options;
    options.hiddenText = hidden;
    options.leftIcon = QStringLiteral("assets/images/") + icon;
    // The field edits the page's controller, so its text is still there after the field is
    // deleted.
    options.controller = text;
    options.inputKind = static_cast<TarnTextField::InputKind>(kind);
    // Every form field is 30 % of the window wide, centred: the same field
    // keeps its width when the user switches between the two tabs.
    auto *field = new TarnTextField(hint, label, options, parent);
    column->addWidget(field, 0, Qt::AlignHCenter);
    // The order of calls is the order on screen, and the first entry is the one _focusFirstField
    // picks.
    _fields.append(field);
    return field;
}

QPushButton *SigninPage::_addLink(QLayout *row, QWidget *parent, const QString &icon, const QString &text,
                                  std::function<void()> action) {
    auto *link = new QPushButton(text, parent);
    link->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/") + icon, QSize(18, 18), 2.0)));
    link->setIconSize(QSize(18, 18));
    link->setFont(StyleConstants::textCaptionBold().font);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { color: #B3FFFFFF; background: transparent; border: none; "
                                       "padding: 4px 2px; } QPushButton:hover { color: #FF437E; }"));
    // Opened after the current frame, as menu choices are.
    connect(link, &QPushButton::clicked, this, [this, action] { QTimer::singleShot(0, this, action); });
    row->addWidget(link);
    _links.append(link);
    return link;
}

void SigninPage::_buildSignInForm(QVBoxLayout *column, QWidget *parent, const Inputs &inputs) {
    const int email = static_cast<int>(TarnTextField::InputKind::Email);
    _addField(column, parent, QStringLiteral("نام کاربری یا پست الکترونیک"), QStringLiteral("آدرس ایمیل"),
              QStringLiteral("atsign.svg"), _email, false, email);
    _addField(column, parent, QStringLiteral("رمز عبور"), QStringLiteral("رمز عبور را وارد کنید"),
              QStringLiteral("atsign.svg"), _password, true);

    auto *links = new QHBoxLayout();
    links->setSpacing(14);
    links->addStretch(1);
    _addLink(links, parent, QStringLiteral("password.svg"), QStringLiteral("فراموشی رمز عبور با ایمیل"),
             [] { ScreenRegistry::open(QStringLiteral("ForgotPage")); });
    _addLink(links, parent, QStringLiteral("qr-dialog.svg"), QStringLiteral("ورود آسان"),
             [this] { EasyLoginPage::open(this); });
    if (inputs.smsCaption) {
        // The target is copied into the action. A new caption changes the inputs and rebuilds the
        // form, so the copy does not go stale.
        NavigationTarget target;
        target.identifier = QStringLiteral("ForgotSmsPage");
        target.title = *inputs.smsCaption;
        _addLink(links, parent, QStringLiteral("mobile.svg"), QStringLiteral("فراموشی رمز از طریق پیامک"),
                 [target] { ScreenRegistry::open(target); });
    }
    links->addStretch(1);
    column->addLayout(links);

    // Created with width 0; _place sets the real width from the window.
    _submit = new TarnActionButton(QStringLiteral("ورود به پنل کاربری"), QStringLiteral("arrow-left"),
                                   StyleConstants::pink(), 0, [this] { login(); }, parent);
    _submit->setObjectName(QStringLiteral("signInButton"));
    column->addSpacing(6);
    column->addWidget(_submit, 0, Qt::AlignHCenter);
    FormKeys::submitOnEnter(parent, _submit);
}

void SigninPage::_buildRegistrationForm(QVBoxLayout *column, QWidget *parent, const Inputs &inputs) {
    using Kind = TarnTextField::InputKind;
    _addField(column, parent, QStringLiteral("نام نمایشی"), QStringLiteral("نام خود را وارد کنید"),
              QStringLiteral("face.svg"), _name);
    _addField(column, parent, QStringLiteral("نام کاربری"), QStringLiteral("نام کاربری"), QStringLiteral("atsign.svg"),
              _username);
    _addField(column, parent, QStringLiteral("آدرس ایمیل"), QStringLiteral("آدرس ایمیل"), QStringLiteral("atsign.svg"),
              _email, false, static_cast<int>(Kind::Email));
    _addField(column, parent, QStringLiteral("شماره موبایل"), QStringLiteral("شماره موبایل را وارد کنید"),
              QStringLiteral("mobile.svg"), _mobile, false, static_cast<int>(Kind::Phone));
    // The field is absent when referral is off, and _submitWith then leaves its text out.
    if (inputs.referral)
        _addField(column, parent, QStringLiteral("کد معرف (اختیاری)"), QStringLiteral("در صورت داشتن کد، وارد کنید"),
                  QStringLiteral("unlock.svg"), _referral);
    _addField(column, parent, QStringLiteral("سن"), QStringLiteral("سن خود را وارد کنید"),
              QStringLiteral("happy-face.svg"), _age, false, static_cast<int>(Kind::Number));

    auto *genderLabel = new QLabel(QStringLiteral("انتخاب جنسیت"), parent);
    StyleConstants::textSubTitleBold().applyTo(genderLabel);
    column->addWidget(genderLabel);
    auto *genders = new QHBoxLayout();
    genders->setSpacing(8);
    const QList<std::pair<QString, QString>> halves{{QStringLiteral("مرد"), QStringLiteral("man.svg")},
                                                    {QStringLiteral("زن"), QStringLiteral("woman.svg")}};
    // The index is at once the gender value in the cell, the position in _genders and the place in
    // the list above; the three must stay in step.
    for (int i = 0; i < 2; ++i) {
        auto *half = new QPushButton(halves[i].first, parent);
        half->setObjectName(i == 0 ? QStringLiteral("genderMan") : QStringLiteral("genderWoman"));
        half->setCheckable(true);
        half->setChecked(i == inputs.gender);
        half->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/") + halves[i].second, QSize(22, 22), 2.0)));
        half->setIconSize(QSize(22, 22));
        half->setFont(StyleConstants::textSubTitleBold().font);
        half->setCursor(Qt::PointingHandCursor);
        half->setMinimumHeight(46);
        half->setStyleSheet(QStringLiteral(
            "QPushButton { color: white; background: #1B2129; border: 1px solid #303032; border-radius: 12px; }"
            "QPushButton:checked { background: #33FF437E; border: 1px solid #FF437E; }"));
        // The state cell decides which half is chosen; a press only asks for it.
        connect(half, &QPushButton::clicked, this, [this, i] {
            // The press has already toggled this checkable button. With 0 chosen, pressing half 0
            // unchecks it while the cell stays 0, so _refresh sees no difference; the loop checks
            // it again from the cell.
            selectedGenderProvider().set(i);
            for (int j = 0; j < _genders.size(); ++j)
                if (_genders[j])
                    _genders[j]->setChecked(j == selectedGenderProvider().value());
        });
        genders->addWidget(half, 1);
        _genders.append(half);
    }
    column->addLayout(genders);

    _addField(column, parent, QStringLiteral("رمز عبور"), QStringLiteral("رمز عبور را وارد کنید"),
              QStringLiteral("password.svg"), _password, true);
    _addField(column, parent, QStringLiteral("تکرار رمز عبور"), QStringLiteral("تکرار رمز عبور را وارد کنید"),
              QStringLiteral("password.svg"), _password2, true);

    _submit = new TarnActionButton(QStringLiteral("ساخت حساب"), QStringLiteral("arrow-left"), StyleConstants::pink(),
                                   0, [this] { signup(); }, parent);
    _submit->setObjectName(QStringLiteral("signUpButton"));
    column->addSpacing(6);
    column->addWidget(_submit, 0, Qt::AlignHCenter);
    FormKeys::submitOnEnter(parent, _submit);
}

// Searches only the form now shown and returns the first field with exactly this label, or null.
TarnTextField *SigninPage::field(const QString &label) const {
    for (const QPointer<TarnTextField> &field : _fields)
        if (field && field->label() == label)
            return field;
    return nullptr;
}

QList<TarnTextField *> SigninPage::fields() const {
    QList<TarnTextField *> shown;
    for (const QPointer<TarnTextField> &field : _fields)
        if (field)
            shown.append(field);
    return shown;
}

QPushButton *SigninPage::link(const QString &text) const {
    for (const QPointer<QPushButton> &link : _links)
        if (link && link->text() == text)
            return link;
    return nullptr;
}

// The list is empty unless the registration form is shown, so on the sign-in form every index
// gives null.
QPushButton *SigninPage::genderButton(int gender) const {
    return gender >= 0 && gender < _genders.size() ? _genders[gender].data() : nullptr;
}

QCoro::Task<void> SigninPage::login() { return _submitWith(QString::fromLatin1(EndPoints::login), false); }

QCoro::Task<void> SigninPage::signup() {
    return _submitWith(QString::fromLatin1(EndPoints::registerAccount), true);
}

// Runs one sign-in or registration from captcha to outcome. The end point is taken by value so
// that it lives in the coroutine across both waits.
QCoro::Task<void> SigninPage::_submitWith(QString endPoint, bool registration) {
    // Drops a press while the captcha is open or a request is running.
    if (_busy)
        co_return;
    _busy = true;
    QPointer<SigninPage> self = this;
    const std::optional<QString> captcha = co_await CaptchaDialog::ask(this);
    if (!self)
        co_return;
    // Released here so that the early return below leaves the form usable. No wait lies between
    // this and setting it again, so no second submission starts in the gap.
    _busy = false;
    // Going back and continuing with an empty field are treated alike: nothing is sent.
    if (!captcha || captcha->isEmpty()) {
        SnackMixin::showError(this, QStringLiteral("کد کپچا وارد نشد"));
        co_return;
    }
    // The texts are read after the captcha is answered, and from the controllers, so they are
    // available even if the form was rebuilt during the wait.
    nlohmann::ordered_json body;
    if (registration) {
        RegistrationForm form;
        form.name = _name->text();
        form.username = _username->text();
        form.email = _email->text();
        form.mobile = _mobile->text();
        // The controller may still hold a code typed while the field was shown; it is sent only if
        // the current form has the field.
        form.referralCode = _built && _built->referral ? _referral->text() : QString();
        form.age = _age->text();
        form.password = _password->text();
        form.password2 = _password2->text();
        body = SignInRequests::registerBody(form, *captcha);
    } else {
        body = SignInRequests::loginBody(_email->text(), _password->text(), *captcha);
    }
    _busy = true;
    const SignInOutcome outcome = co_await SignInService::submit(endPoint, std::move(body));
    if (!self)
        co_return;
    _busy = false;
    // Success needs no step here, as the page's content follows the token through _refresh.
    if (outcome.kind == SignInOutcome::Kind::Refused)
        SnackMixin::showError(this, outcome.message);
}

// The box is in no layout, so each resize has to place it again.
void SigninPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _place();
}

void SigninPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    _focusFirstField();
}

// The box is sized from the window, so a window resize matters even when the page keeps its size.
// The event is passed on, and events from a window the page has left are ignored.
bool SigninPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window() && event->type() == QEvent::Resize)
        _place();
    return QWidget::eventFilter(watched, event);
}

void SigninPage::_place() {
    // Renewed on each call, because the page may have been moved to another window since the last
    // one.
    if (QWidget *shown = window(); shown != this) {
        shown->removeEventFilter(this);
        shown->installEventFilter(this);
    }
    const QSize windowSize = window()->size();
    // A fifth of the window, but at least 160: a window 1000 wide gives 200, one 700 wide gives
    // 160 instead of 140.
    if (_submit)
        _submit->setButtonWidth(qMax(160, windowSize.width() / 5));
    if (!_box)
        return;
    // With a 1000 by 800 window and a 900 by 760 page the box is 470 by 560 at (215, 100).
    const int boxWidth = qMin(width(), qRound(windowSize.width() * kBoxWidthShare));
    // Keeps 32 pixels free for the upper half of the logo. A page 300 high in a window 500 high
    // gives 268 rather than 350, and y becomes 32, so the box ends exactly at the page's bottom.
    const int boxHeight = qMin(height() - kLogoSide / 2, qRound(windowSize.height() * kBoxHeightShare));
    const int x = (width() - boxWidth) / 2;
    const int y = qMax(kLogoSide / 2, (height() - boxHeight) / 2);
    _box->setGeometry(x, y, boxWidth, boxHeight);
    if (_logo) {
        // Centred on the top edge of the box: in the example above the logo goes to (418, 68),
        // half above the edge and half below. Raising it keeps the box from covering the lower
        // half.
        _logo->move(x + (boxWidth - kLogoSide) / 2, y - kLogoSide / 2);
        _logo->raise();
    }
}

#include "moc_signin_page.cpp"
