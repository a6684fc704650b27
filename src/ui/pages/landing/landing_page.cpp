/*
 * Keeps the shell's widgets in step with shared state and lays them out by hand. The constructor
 * connects the state notifiers to a few refresh methods, which reread the providers in full
 * instead of taking data from the signal. refreshMenu feeds the side menu, syncScreens mirrors the
 * screen stack into the content area, and refreshPanels shows or drops the overlays and ends in
 * relayout. The first show event queues start, which creates the download link, starts the stack
 * over at home and then announces readiness.
 */
#include "ui/pages/landing/landing_page.h"

#include "core/offline/offline_sync.h"
#include "core/repositories/dashboard/dashboard_data_provider.h"
#include "core/repositories/splash/splash_data_provider.h"
#include "core/state/state_container.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "ui/controls/svg_icon.h"
#include "ui/controls/window_title_bar.h"
#include "ui/pages/landing/categories_panel.h"
#include "ui/pages/landing/download_shell_link.h"
#include "ui/pages/landing/landing_top_bar.h"
#include "ui/pages/landing/side_menu.h"
#include "ui/resources/assets.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"
#include "ui/shell/shell_state.h"
#include "ui/style/style_constants.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>

namespace {

// A function-local static is built on first use, so the factory can be registered before a page
// exists. It stays empty until then, and refreshPanels tests for that.
LandingPage::PanelFactory &searchPanelFactory() {
    static LandingPage::PanelFactory factory;
    return factory;
}

// Download mode defaults to the program's own downloader.
QCoro::Task<void> storeDefaultDownloadMode() {
    // The caller drops the returned task, so an exception has to end here; nobody awaits it. A key
    // that already exists is left alone, whichever value it holds, so a stored choice survives the
    // next start.
    try {
        LocalStorageCore store;
        if (!co_await store.exist(QString::fromLatin1(StoreKeys::inAppDownload)))
            co_await store.save(QString::fromLatin1(StoreKeys::inAppDownload), true);
    } catch (const std::exception &e) {
        qDebug().noquote() << "An error occurred: " + QString::fromUtf8(e.what());
    }
}

// Covers the shell while the search panel shows; a tap outside the panel closes it.
class SearchBackdrop : public QWidget {
public:
    using QWidget::QWidget;
    // Becomes null by itself if the panel is destroyed before the backdrop; a press anywhere then
    // closes the search.
    QPointer<QWidget> panel;

protected:
    // The panel is a child of the backdrop, so its geometry and the event position share one
    // coordinate system. The test is needed because a press the panel ignores travels up to this
    // handler too. Clearing the flag leads to refreshPanels, which removes the backdrop with
    // deleteLater, so the object still exists for the line that follows.
    void mousePressEvent(QMouseEvent *event) override {
        if (!panel || !panel->geometry().contains(event->position().toPoint()))
            searchOpenedProvider().set(false);
        // Ends the press here; an ignored one would go on to the landing page underneath.
        event->accept();
    }
};

} // namespace

void LandingPage::setSearchPanelFactory(PanelFactory factory) { searchPanelFactory() = std::move(factory); }

// Members are initialised in the order of their declaration: _content has to stay declared before
// _stack, which takes it as its parent.
LandingPage::LandingPage(QWidget *parent)
    : QWidget(parent), _titleBar(new WindowTitleBar(this)), _logo(new QToolButton(this)), _menu(new SideMenu(this)),
      _topBar(new LandingTopBar(this)), _content(new QWidget(this)), _stack(new QStackedLayout(_content)),
      _categories(new CategoriesPanel(this)) {
    setObjectName(QStringLiteral("LandingPage"));
    StyleConstants::fillWithBackground(this);

    _logo->setObjectName(QStringLiteral("LandingLogo"));
    _logo->setAutoRaise(true);
    _logo->setCursor(Qt::PointingHandCursor);
    _logo->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(_logo, &QToolButton::clicked, this, [] { screensProvider().clearAllAndGoToHome(); });

    _content->setObjectName(QStringLiteral("LandingContent"));
    _stack->setStackingMode(QStackedLayout::StackOne);
    _categories->hide();
    connect(_categories, &CategoriesPanel::dismissed, this, [] { showCategoriesWidgetProvider().set(false); });
    // The panel closes first and the screen opens on the next pass of the event loop, after the
    // panel's own signal handler has returned. The target is captured by value because the
    // reference ends with the signal, and the context object cancels the call if the page is gone
    // by then.
    connect(_categories, &CategoriesPanel::chosen, this, [this](const NavigationTarget &target) {
        showCategoriesWidgetProvider().set(false);
        QTimer::singleShot(0, this, [this, target] { ScreenRegistry::open(target, window()); });
    });

    StateContainer &container = StateContainer::instance();
    // Held in members so that both watches last as long as the page. The account's watch comes and
    // goes with the session, in watchAccount.
    _tokenWatch = container.jwtTokenProvider().watch();
    _recordWatch = splashDataProvider().watch();
    // The account watch is settled first, so that the menu reads the account query after it was
    // taken up or released.
    connect(container.jwtTokenProvider().notifier(), &StateNotifier::changed, this, [this] {
        watchAccount();
        refreshMenu();
    });
    connect(dashboardDataProvider().notifier(), &StateNotifier::changed, this, [this] {
        refreshMenu();
        relayout();
    });
    connect(splashDataProvider().notifier(), &StateNotifier::changed, this, [this] {
        refreshMenu();
        refreshPanels();
    });
    // An opened or closed menu changes the column's width, and refreshMenu sets no geometry, so
    // relayout has to follow it.
    for (StateNotifier *cell : {openingMenuProvider().notifier(), downloadQueueCountProvider().notifier()})
        connect(cell, &StateNotifier::changed, this, [this] {
            refreshMenu();
            relayout();
        });
    for (StateNotifier *cell : {searchOpenedProvider().notifier(), showCategoriesWidgetProvider().notifier()})
        connect(cell, &StateNotifier::changed, this, &LandingPage::refreshPanels);
    connect(&screensProvider(), &ScreensNotifier::screensChanged, this, &LandingPage::syncScreens);

    // The signals report later changes only, so the first state is read by hand here. The storage
    // task runs on by itself after its result is dropped.
    storeDefaultDownloadMode();
    watchAccount();
    refreshMenu();
    syncScreens();
    refreshPanels();
}

LandingPage::~LandingPage() = default;

// Null while the stack holds no widget.
QWidget *LandingPage::currentScreen() const { return _stack->currentWidget(); }

// A window gets a show event each time it is shown again, for example after being hidden; only the
// first one may start the shell.
void LandingPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (_started)
        return;
    // Set before the timer fires, so a second show event in between cannot queue a second start.
    _started = true;
    // After the first frame: the stack starts over at a fresh home page.
    QTimer::singleShot(0, this, &LandingPage::start);
}

void LandingPage::start() {
    // The download queue comes to life with the shell's first frame: it
    // rebuilds itself from its records and resumes what was under way.
    if (!_downloads)
        _downloads = new DownloadShellLink(this);
    // The service answered the start-up: what waited for it goes now.
    OfflineSync::serviceReachable();
    ScreensNotifier &screens = screensProvider();
    if (ScreensNotifier::hasHomeFactory())
        screens.addScreen(ScreensNotifier::homeIdentifier, ScreensNotifier::homeFactory(), true);
    else
        screens.clearAllAndGoToHome();
    // Set before the signal, so that a slot asking isReady() already gets true.
    _ready = true;
    emit ready();
}

// Makes the stacked layout match the notifier's list and shows the last entry. With home and a
// details screen listed, details is shown; once it leaves the list its widget is taken out and
// home becomes current. Entries whose widget is gone are passed over.
void LandingPage::syncScreens() {
    const QList<ScreensNotifier::Entry> &entries = screensProvider().screens();
    QList<QWidget *> wanted;
    for (const ScreensNotifier::Entry &entry : entries)
        if (entry.widget)
            wanted << entry.widget.data();
    // Drop what left the stack (the notifier deletes it), adopt what came.
    for (int i = _stack->count() - 1; i >= 0; --i) {
        // The loop runs from the end because removing a widget shifts the indexes after it.
        // removeWidget takes it out of the layout without deleting it.
        QWidget *shown = _stack->widget(i);
        if (!wanted.contains(shown))
            _stack->removeWidget(shown);
    }
    for (QWidget *widget : std::as_const(wanted))
        if (_stack->indexOf(widget) < 0)
            _stack->addWidget(widget);
    if (!wanted.isEmpty())
        _stack->setCurrentWidget(wanted.last());
    // Counts the entries, not the widgets found above: one entry means there is nothing to go back
    // to.
    _topBar->setBackVisible(entries.size() > 1);
    refreshMenu();
}

void LandingPage::watchAccount() {
    // The account record is read only for a signed-in user: asking without a
    // session would fail on every start.
    const Query<bool> &token = StateContainer::instance().jwtTokenProvider();
    // The value is optional, and an empty one does not compare equal to true. While the token is
    // loading neither branch below releases the watch, so a passing reload does not drop the
    // account; a settled state without a session does.
    const bool signedIn = token.state() == LoadState::Ready && token.value() == true;
    if (signedIn && !_accountWatch.active())
        _accountWatch = dashboardDataProvider().watch();
    else if (!signedIn && token.state() != LoadState::Loading)
        _accountWatch.release();
}

// Collects a complete set of inputs from the providers. signedIn stays unset until the token is
// ready, and the account is passed on only with a confirmed session, so a record left from an
// earlier one does not show after signing out.
void LandingPage::refreshMenu() {
    SideMenu::Inputs inputs;
    inputs.expanded = openingMenuProvider().value();
    inputs.topIdentifier = screensProvider().latestScreenIdentifier();
    const Query<bool> &token = StateContainer::instance().jwtTokenProvider();
    if (token.state() == LoadState::Ready && token.value())
        inputs.signedIn = *token.value();
    const Query<SplashDataModel> &record = splashDataProvider();
    if (record.state() == LoadState::Ready)
        inputs.record = record.value();
    const Query<DashboardDataModel> &account = dashboardDataProvider();
    if (inputs.signedIn == true && account.state() == LoadState::Ready)
        inputs.account = account.value();
    inputs.downloadQueueCount = downloadQueueCountProvider().value();
    // setInputs rebuilds the menu's whole body, so equal inputs are held back and the existing
    // entries stay in place. A field added to Inputs must be compared here as well, or a change in
    // it alone would not reach the menu.
    const SideMenu::Inputs &old = _menu->inputs();
    const bool same = old.expanded == inputs.expanded && old.topIdentifier == inputs.topIdentifier &&
                      old.signedIn == inputs.signedIn && old.record == inputs.record &&
                      old.account == inputs.account && old.downloadQueueCount == inputs.downloadQueueCount;
    if (!same)
        _menu->setInputs(inputs);
    _topBar->setExpanded(inputs.expanded);
    updateLogo();
}

void LandingPage::refreshPanels() {
    const Query<SplashDataModel> &record = splashDataProvider();
    _categories->setRecord(record.state() == LoadState::Ready ? record.value() : std::nullopt);
    const bool categories = showCategoriesWidgetProvider().value();
    // isHidden() tells whether the panel itself was hidden, even while the page is not on screen
    // yet. The tab is selected again at each opening, after the record has been set.
    if (categories && _categories->isHidden())
        _categories->selectTab(_categories->selectedTab());
    _categories->setVisible(categories);

    const bool search = searchOpenedProvider().value();
    // The backdrop exists only while the search is open: it is built on opening and thrown away on
    // closing. Without a factory nothing is built.
    if (search && !_searchBackdrop && searchPanelFactory()) {
        auto *backdrop = new SearchBackdrop(this);
        backdrop->setObjectName(QStringLiteral("SearchBackdrop"));
        backdrop->panel = searchPanelFactory()(backdrop);
        _search = backdrop->panel;
        _searchBackdrop = backdrop;
        backdrop->show();
    } else if (!search && _searchBackdrop) {
        // Deferred because the call can come from the backdrop's own mouse handler. The pointers
        // are cleared by hand since a QPointer turns null only at the real deletion; until then
        // relayout would still place the old backdrop and a quick reopening would find it and
        // build no new one.
        _searchBackdrop->deleteLater();
        _searchBackdrop = nullptr;
        _search = nullptr;
    }
    // A new backdrop has no useful geometry until it is placed here.
    relayout();
}

void LandingPage::updateLogo() {
    const bool expanded = openingMenuProvider().value();
    if (expanded) {
        const QSize size(170, 50);
        _logo->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/logo.svg"), size, devicePixelRatioF())));
        _logo->setIconSize(size);
    } else {
        const QSize size(44, 44);
        _logo->setIcon(QIcon(QPixmap(Assets::path(QStringLiteral("assets/images/mini-logo.png")))));
        _logo->setIconSize(size);
    }
}

void LandingPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Places everything from the window size, counting from the right edge. For 1280 by 720 with the
// menu expanded, the menu is 570 high at x 1280 - 250 - 9 = 1021 and y 140, and the content is
// 1010 wide at x 1. Collapsed, the menu moves to x 1180 and the content is 1170 wide at x 10. The
// max calls keep sizes from going negative in a very small window.
void LandingPage::relayout() {
    const int w = width();
    const int h = height();
    const bool expanded = openingMenuProvider().value();
    const int menuWidth = expanded ? expandedMenuWidth : collapsedMenuWidth;
    const int titleHeight = _titleBar->height();
    _titleBar->setGeometry(0, 0, w, titleHeight);

    // The side column at the start of the reading direction (the right).
    const int menuHeight = std::max(0, h - 150);
    const int menuTop = h - menuHeight - 10;
    const int menuX = w - menuWidth - 9;
    _logo->setGeometry(menuX, titleHeight, menuWidth, std::max(0, menuTop - titleHeight));
    _menu->setGeometry(menuX, menuTop, menuWidth, menuHeight);

    const int contentWidth = std::max(0, w - (expanded ? 270 : 110));
    const int contentHeight = std::max(0, h - 129);
    const int contentRight = menuX - (expanded ? 10 : 0);
    const int contentX = std::max(0, contentRight - contentWidth);
    _topBar->setGeometry(contentX, titleHeight, contentWidth, LandingTopBar::barHeight);
    _content->setGeometry(contentX, titleHeight + LandingTopBar::barHeight, contentWidth, contentHeight);

    // Both overlays begin under the title bar, which stays uncovered.
    const QRect below(0, titleHeight, w, std::max(0, h - titleHeight));
    _categories->setGeometry(below);
    // The categories box over the whole content area: a box that stopped a
    // quarter short left the next row's heading and arrows half visible.
    const QRect contentInPanel = _content->geometry().translated(0, -titleHeight);
    // The box is given in the panel's own coordinates, hence the shift by the title height. The
    // content begins 68 below the title bar, so the box's top lies at 68 + 8 = 76 in the panel.
    _categories->setBox(contentInPanel.adjusted(24, 8, -24, -24));
    _categories->raise();

    if (_searchBackdrop) {
        _searchBackdrop->setGeometry(below);
        if (_search) {
            // As wide as the window divided by 2.3, as high as the panel's view asks for.
            const int panelWidth = int(w / 2.3);
            // A size hint can be -1 for a widget without a layout, which becomes 0 here. The upper
            // bound is never negative, as std::clamp requires bounds in order.
            const int panelHeight = std::clamp(_search->sizeHint().height(), 0, below.height());
            _search->setGeometry((w - panelWidth) / 2, LandingTopBar::barHeight, panelWidth, panelHeight);
        }
        // Raised after the categories panel, so the search lies on top when both are open.
        _searchBackdrop->raise();
    }
}

#include "moc_landing_page.cpp"
