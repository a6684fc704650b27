/*
 * Builds the side menu anew from one set of inputs whenever these change, instead of updating
 * single entries. setInputs stores the inputs and calls rebuild, which replaces the body widget
 * and lets ShellRules choose between the main and the account menu. Both builders create their
 * entries through add, so expansion and click handling are the same for them. Clicks open screens
 * through openLater, flip a panel's provider, or go to a web address; the resulting state changes
 * come back as new inputs.
 */
#include "ui/pages/landing/side_menu.h"
#include "ui/navigation/intent_guard.h"

#include "ui/controls/custom_style_arrow.h"
#include "ui/controls/svg_icon.h"
#include "ui/feedback/logout_dialog.h"
#include "ui/pages/landing/shell_menu_item.h"
#include "ui/shell/external_links.h"
#include "ui/shell/screen_registry.h"
#include "ui/style/style_constants.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using ShellRules::MenuEntry;
namespace Screens = ShellRules::Screens;

// Builds once with default inputs, so a body exists before the page sends the first real ones.
SideMenu::SideMenu(QWidget *parent) : QWidget(parent), _column(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("SideMenu"));
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    rebuild();
}

void SideMenu::setInputs(const Inputs &inputs) {
    _inputs = inputs;
    rebuild();
}

// Searches the current body only; entries of a replaced body that still waits for its deletion are
// not found.
QList<ShellMenuItem *> SideMenu::items() const {
    return _body ? _body->findChildren<ShellMenuItem *>() : QList<ShellMenuItem *>();
}

// Returns the first match. An empty label can fit several entries of a collapsed menu, so those
// are better found by object name.
ShellMenuItem *SideMenu::item(const QString &label) const {
    for (ShellMenuItem *entry : items())
        if (entry->label() == label)
            return entry;
    return nullptr;
}

void SideMenu::rebuild() {
    // Deletion is deferred because an entry of the old body may still be inside its click handler.
    // Hiding it at once takes it out of the layout's space, so the old and the new body do not
    // share the column until then.
    if (_body) {
        _body->hide();
        _body->deleteLater();
    }
    // These point into the old body. The builders set only the ones their menu has, so one left
    // uncleared would dangle.
    _userPanel = nullptr;
    _activeTag = nullptr;
    _visitSite = nullptr;
    _social = nullptr;
    _body = new QWidget(this);
    _column->addWidget(_body);
    _menu = ShellRules::menuFor(_inputs.topIdentifier, _inputs.signedIn);
    if (_menu == ShellRules::Menu::Account)
        buildAccount();
    else
        buildMain();
    // A child created under a parent that is already visible starts hidden, so it is shown
    // explicitly.
    _body->show();
    placeActiveTag();
}

// The guard sits here so that each entry gets it without its caller's help. The action is captured
// by value, as it is run long after the builder has returned. The entry is returned for chaining
// setCurrent, setBadge or setObjectName; it belongs to the body and goes away with it.
ShellMenuItem *SideMenu::add(QVBoxLayout *column, const QString &icon, const QString &label,
                             std::function<void()> action) {
    auto *entry = new ShellMenuItem(QStringLiteral("assets/images/%1").arg(icon), label, _body);
    entry->setExpanded(_inputs.expanded);
    connect(entry, &QAbstractButton::clicked, this, [action] {
        if (IntentGuard::accept())
            action();
    });
    column->addWidget(entry);
    return entry;
}

QWidget *SideMenu::wideButton(const QString &icon, const QString &label, std::function<void()> action) {
    // The icon and its label stand together at the start of the line (the
    // right), as the menu entries above them do; a plain push button would
    // centre the pair.
    auto *button = new QPushButton(_body);
    button->setObjectName(QStringLiteral("WideMenuButton"));
    // The button has no text of its own, since the label is a child widget; the accessible name
    // stands in for it. The caller puts the button into a layout.
    button->setAccessibleName(label);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(10);
    auto *glyph = new QLabel(button);
    glyph->setObjectName(QStringLiteral("WideMenuIcon"));
    glyph->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/%1").arg(icon), QSize(20, 20), 2.0));
    auto *caption = new QLabel(label, button);
    caption->setObjectName(QStringLiteral("WideMenuLabel"));
    caption->setFont(StyleConstants::yekan(StyleConstants::Yekan::Bold, 12));
    caption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Lets presses and hovering pass through the icon and the label to the button beneath, which
    // would otherwise miss them over its own content.
    for (QLabel *part : {glyph, caption})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(glyph);
    row->addWidget(caption);
    row->addStretch(1);
    button->setFixedHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(StyleConstants::yekan(StyleConstants::Yekan::Bold, 12));
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #161D27; border: none;"
                                         " border-radius: 12px; padding: 0 12px; }"
                                         " QPushButton:hover { background: #1F2835; }"));
    connect(button, &QPushButton::clicked, this, [action] { action(); });
    return button;
}

// Waits for the next pass of the event loop, so the click handler has returned before the screen
// changes and this menu is rebuilt. The identifier is copied into the timer's function, and
// window() is asked only when that runs.
void SideMenu::openLater(const QString &identifier, bool clear) {
    QTimer::singleShot(0, this, [this, identifier, clear] { ScreenRegistry::open(identifier, window(), clear); });
}

void SideMenu::openSite(const QString &address) { ExternalLinks::openWebAddress(address); }

void SideMenu::buildMain() {
    auto *column = new QVBoxLayout(_body);
    column->setContentsMargins(10, 0, 10, 10);
    column->setSpacing(6);
    const bool expanded = _inputs.expanded;
    // A session that is not known yet is drawn like a signed-out one: the sign-in label shows, and
    // the notification and download entries are left out.
    const bool signedIn = _inputs.signedIn.value_or(false);
    const QString top = _inputs.topIdentifier;

    // The user panel.
    QString name;
    QString subtitle;
    if (signedIn) {
        name = _inputs.account ? _inputs.account->username.value_or(QString()) : QString();
        subtitle = QStringLiteral("ورود به داشبورد");
    } else {
        name = QStringLiteral("ورود به حساب");
    }
    _userPanel = add(column, QStringLiteral("user-square.svg"), expanded ? name : QString(),
                     [this] { openLater(Screens::signin); });
    _userPanel->setObjectName(QStringLiteral("UserPanel"));
    if (expanded)
        _userPanel->setSubtitle(subtitle);
    // The tag is a child of the user panel but in no layout, so placeActiveTag positions it by
    // hand. The event filter reports the panel's later resizes; it is installed on each new panel
    // and ends with it.
    if (_inputs.account && _inputs.account->subscriptionActive()) {
        _activeTag = new CustomStyleArrow(QStringLiteral("فعال"), true,
                                          StyleConstants::style(StyleConstants::Yekan::Bold, 8), _userPanel);
        _activeTag->setPadding(QMargins(8, 1, 8, 1));
        _userPanel->installEventFilter(this);
    }
    column->addSpacing(8);

    // Captures by reference, which holds because it is called only while this method runs.
    auto current = [&](MenuEntry entry) { return ShellRules::isCurrent(entry, top); };
    add(column, QStringLiteral("home.svg"), QStringLiteral("صفحه اصلی"), [this] { openLater(Screens::home); })
        ->setCurrent(current(MenuEntry::Home));
    // The categories and the search are overlays, not screens: these two entries flip a provider,
    // close the other overlay and are not marked as current.
    add(column, QStringLiteral("category.svg"), QStringLiteral("دسته بندی ها"), [] {
        showCategoriesWidgetProvider().set(!showCategoriesWidgetProvider().value());
        searchOpenedProvider().set(false);
    });
    add(column, QStringLiteral("search-normal.svg"), QStringLiteral("جست و جو"), [] {
        searchOpenedProvider().set(!searchOpenedProvider().value());
        showCategoriesWidgetProvider().set(false);
    });
    add(column, QStringLiteral("TV.svg"), QStringLiteral("تماشای انلاین"), [this] { openLater(Screens::online); })
        ->setCurrent(current(MenuEntry::Online));
    add(column, QStringLiteral("crown.svg"), QStringLiteral("خرید اشتراک"), [this] { openLater(Screens::plansHome); })
        ->setCurrent(current(MenuEntry::PlansHome));
    // Takes up the free height and pushes the footer to the bottom.
    column->addStretch(1);

    // Footer.
    add(column, QStringLiteral("document.svg"), QStringLiteral("قوانین"), [this] { openLater(Screens::terms); });
    if (signedIn) {
        // A missing record or count is taken as 0. The item draws no badge for an empty text.
        const qint64 unread = _inputs.record ? _inputs.record->newNotification.value_or(0) : 0;
        add(column, QStringLiteral("notification.svg"), QStringLiteral("اعلان ها"),
            [this] { openLater(Screens::notifications); })
            ->setBadge(ShellRules::badgeText(unread));
    }
    add(column, QStringLiteral("setting-2.svg"), QStringLiteral("تنظیمات"), [this] { openLater(Screens::settings); });
    if (signedIn)
        add(column, QStringLiteral("direct-inbox.svg"), QStringLiteral("دانلود ها"),
            [this] { openLater(Screens::downloads); })
            ->setBadge(ShellRules::badgeText(_inputs.downloadQueueCount));
    // The address is copied into the click handler below. It stays current because a changed
    // record arrives through setInputs and builds new entries.
    const QString site = _inputs.record ? _inputs.record->mainDomain.value_or(QString()) : QString();
    // Collapsed, the site link is an icon on whichever screen is open; expanded, it is a wide
    // button that appears on the home screen only.
    if (!expanded) {
        add(column, QStringLiteral("global.svg"), QString(), [this, site] { openSite(site); })
            ->setObjectName(QStringLiteral("VisitSiteIcon"));
    } else if (top == Screens::home) {
        column->addSpacing(6);
        _visitSite = wideButton(QStringLiteral("global.svg"), visitSiteLabel, [this, site] { openSite(site); });
        column->addWidget(_visitSite);
    }
}

// The menu for the account screens. It works without the account and the site record too: the user
// name stays blank, and the entries that depend on them are left out.
void SideMenu::buildAccount() {
    auto *column = new QVBoxLayout(_body);
    column->setContentsMargins(10, 0, 10, 10);
    column->setSpacing(6);
    const bool expanded = _inputs.expanded;
    const QString top = _inputs.topIdentifier;
    const std::optional<DashboardDataModel> &account = _inputs.account;

    // The header does not open a screen but asks for confirmation to log out, with the top-level
    // window passed to the dialog.
    _userPanel = add(column, QStringLiteral("user-square.svg"),
                     expanded && account ? account->username.value_or(QString()) : QString(),
                     [this] { LogoutDialog::confirm(window()); });
    _userPanel->setObjectName(QStringLiteral("AccountHeader"));
    if (expanded)
        _userPanel->setSubtitle(QStringLiteral("خروج از حساب کاربری"));
    column->addSpacing(8);

    // Target screen and highlight both come from the same MenuEntry, so an entry cannot open one
    // screen and light up for another. The screen name is captured by value because the click
    // comes after this lambda's locals are gone.
    auto entry = [&](const QString &icon, const QString &label, MenuEntry which) {
        const QString screen = ShellRules::entryScreen(which);
        ShellMenuItem *item = add(column, icon, label, [this, screen] { openLater(screen); });
        item->setCurrent(ShellRules::isCurrent(which, top));
        return item;
    };
    entry(QStringLiteral("category.svg"), QStringLiteral("داشبورد"), MenuEntry::Dashboard);
    // The wallet needs the account record; while it is absent it shows nothing.
    if (account) {
        ShellMenuItem *wallet = entry(QStringLiteral("wallet.svg"), QStringLiteral("کیف پول"), MenuEntry::Wallet);
        if (expanded)
            wallet->setSubtitle(ShellRules::walletText(account->wallet));
    }
    entry(QStringLiteral("crown.svg"), QStringLiteral("خرید اشتراک"), MenuEntry::Plans);
    entry(QStringLiteral("history.svg"), QStringLiteral("سوابق خرید"), MenuEntry::PurchaseHistory);
    // Shown only when the record is there and turns it on; an unset flag counts as off.
    if (_inputs.record && _inputs.record->affiliateEnable.value_or(false))
        entry(QStringLiteral("users-group.svg"), QStringLiteral("همکاری در فروش"), MenuEntry::Collaboration);
    entry(QStringLiteral("setting.svg"), QStringLiteral("تنظیمات پخش انلاین"), MenuEntry::GlobalSettings);
    entry(QStringLiteral("add-square.svg"), QStringLiteral("درخواست فیلم و سریال"), MenuEntry::Requests);
    entry(QStringLiteral("save-2.svg"), QStringLiteral("لیست عمومی"), MenuEntry::PublicCollectionList);
    entry(QStringLiteral("user-edit.svg"), QStringLiteral("ویرایش اطلاعات"), MenuEntry::EditProfile);
    column->addStretch(1);

    // Passes the clear flag, unlike the home entry of the main menu.
    auto goHome = [this] { openLater(Screens::home, true); };
    // The narrow column gets a plain icon in place of the social row and the wide button.
    // Returning here leaves _social null, as rebuild set it.
    if (!expanded) {
        add(column, QStringLiteral("home.svg"), QString(), goHome)->setObjectName(QStringLiteral("GoHomeIcon"));
        return;
    }
    _social = new QWidget(_body);
    _social->setObjectName(QStringLiteral("SocialLinks"));
    auto *row = new QHBoxLayout(_social);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    // Falls back to a default record, so the row has the same three buttons before the real one
    // arrives.
    const SplashDataModel record = _inputs.record.value_or(SplashDataModel{});
    const QList<std::pair<QString, QString>> links{
        {QStringLiteral("inesta.svg"), record.socInstagram.value_or(QString())},
        // The networks' own marks: X's logo, Telegram's paper plane (not a
        // close cross and a telephone handset).
        {QStringLiteral("social-x.svg"), record.socTwitter.value_or(QString())},
        {QStringLiteral("telegram.svg"), record.socTelegram.value_or(QString())},
    };
    for (const auto &[icon, address] : links) {
        auto *button = new QToolButton(_social);
        // The part before the first dot becomes the object name: "social-x.svg" gives "social-x".
        button->setObjectName(icon.section(QLatin1Char('.'), 0, 0));
        button->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/%1").arg(icon), QSize(22, 22), 2.0)));
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        // A plain copy, because lambdas cannot capture a structured binding before C++20, and
        // because the list it refers to ends with this method.
        const QString target = address;
        connect(button, &QToolButton::clicked, this, [this, target] { openSite(target); });
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addWidget(_social);
    column->addSpacing(6);
    column->addWidget(wideButton(QStringLiteral("home.svg"), goHomeLabel, goHome));
}

void SideMenu::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeActiveTag();
}

// Only listens: the base class returns false, so the panel still handles its resize. The panel
// already has its new width when the event arrives.
bool SideMenu::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _userPanel && event->type() == QEvent::Resize)
        placeActiveTag();
    return QWidget::eventFilter(watched, event);
}

// Called after a rebuild and on resizes of the menu and the panel, and does nothing while there is
// no tag.
void SideMenu::placeActiveTag() {
    if (!_activeTag || !_userPanel)
        return;
    // No layout sizes the tag, so it takes its preferred size first; the left-to-right position
    // needs that width. A tag 40 wide on a panel of 230 goes to x 230 - 40 - 2 = 188, or to x 2 in
    // a right-to-left layout.
    _activeTag->adjustSize();
    // On the panel's far top corner (left in a right-to-left layout).
    const int width = _userPanel->width();
    const int x = layoutDirection() == Qt::RightToLeft ? 2 : width - _activeTag->width() - 2;
    _activeTag->move(x, 0);
    _activeTag->raise();
    _activeTag->show();
}

#include "moc_side_menu.cpp"
