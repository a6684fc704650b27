/*
 * Defines a scripted walk through the running program, from the splash to offline playback. A stop
 * has a name, an action that moves the interface on (or none), and a condition that tells when the
 * wanted screen is there. Stops build on the state left by earlier ones, so their order matters:
 * one opens a dialog and the next closes it. The helpers look up the current screens afresh and
 * give null when the wanted one is absent. Longer work, such as signing in or queueing downloads,
 * runs in coroutines while the conditions watch for its result.
 */
#include "tour_stops.h"
#include "tour_stops_account.h"

#include "core/account/sign_in_requests.h"
#include "core/account/sign_in_service.h"
#include "core/account/sign_in_state.h"
#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/repositories/dashboard/dashboard_data_provider.h"
#include "core/repositories/splash/splash_data_provider.h"
#include "core/state/state_container.h"
#include "starter_app.h"
#include "platform/os/window_service.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/pages/dashboard/dashboard_page.h"
#include "core/downloads/download_list_rules.h"
#include "core/downloads/download_manager.h"
#include "core/shell/shell_rules.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "ui/pages/download_picker/collapsible_body.h"
#include "ui/pages/download_picker/download_link_sheet.h"
#include "ui/pages/download_picker/download_page.h"
#include "ui/pages/download_picker/download_picker_rules.h"
#include "ui/pages/downloads/download_row.h"
#include "ui/pages/downloads/download_status_widget.h"
#include "ui/pages/downloads/offline_downloads_page.h"
#include "ui/pages/error/no_internet_page.h"
#include "core/offline/companion_fetcher.h"
#include "core/offline/offline_catalog.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/pages/casts/cast_archive_page.h"
#include "ui/pages/casts/cast_details_page.h"
#include "ui/pages/tops/tops_page.h"
#include "ui/pages/search/option_sheet.h"
#include "ui/pages/search/search_page.h"
#include "ui/pages/search/search_result_page.h"
#include "ui/pages/home/new_home_page.h"
#include "ui/pages/home/online_page.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/notifications/notifications_page.h"
#include "ui/pages/player/player_page.h"
#include "ui/pages/trailer/video_trailer_page.h"
#include "ui/pages/player/controls_overlay.h"
#include "ui/pages/player_settings/global_settings_page.h"
#include "core/playback/caption_controller.h"
#include "core/playback/player_preferences.h"
#include "core/home/resume_decision.h"
#include "core/repositories/single/single_data_provider.h"
#include <QCoro/QCoroSignal>
#include "ui/pages/recovery/forgot_page.h"
#include "ui/pages/recovery/forgot_sms_page.h"
#include "ui/pages/seasons/season_chooser_page.h"
#include "ui/pages/seen/seen_page.h"
#include "ui/controls/code_boxes_field.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/pages/signin/captcha_dialog.h"
#include "ui/pages/signin/captcha_image.h"
#include "ui/pages/signin/easy_login_page.h"
#include "ui/pages/signin/signin_page.h"
#include "ui/pages/tickets/new_ticket_dialog.h"
#include "ui/pages/single/single_page.h"
#include "ui/pages/terms/terms_page.h"
#include "ui/pages/tickets/chat_page.h"
#include "ui/pages/tickets/ticket_list_view.h"
#include "ui/pages/tickets/tickets_page.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"
#include "ui/shell/shell_state.h"
#include "ui/tour/tour.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>
#include <QDebug>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The root is looked up on each call and not kept, because an app restart builds a new StarterApp
// with a new navigator and a stored pointer would still mean the old one. The result is null
// before the first root exists, so callers must check it.
RouteNavigator *rootNavigator() {
    StarterApp *root = StarterApp::current();
    return root ? root->navigator() : nullptr;
}

// Gives false when there is no navigator yet, so a condition built on it simply stays unmet during
// start-up.
bool onRoute(const QString &name) {
    RouteNavigator *navigator = rootNavigator();
    return navigator && navigator->currentName() == name;
}

// Looks at the root route stack only, since the player is a route above the landing shell and not
// one of the shell screens that topScreen() returns. The cast gives null for any other screen, so
// the result also tells whether the player is open.
PlayerPage *shownPlayer() {
    RouteNavigator *navigator = rootNavigator();
    return navigator ? qobject_cast<PlayerPage *>(navigator->currentScreen()) : nullptr;
}

// A dialog of its own window shown over the program's.
// A shown dialog of this kind, as its own window or drawn inside one.
template <typename Dialog> Dialog *shownDialog() {
    // Each window is tested itself first, which finds a dialog with a window of its own, and then
    // searched through all its descendants, which finds one drawn inside. Hidden instances are
    // passed over, so a dialog that was closed but not yet deleted does not count as shown.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<Dialog *>(top); dialog && dialog->isVisible())
            return dialog;
        for (Dialog *inside : top->findChildren<Dialog *>())
            if (inside->isVisible())
                return inside;
    }
    return nullptr;
}

// The last entry of the list is the screen on top. The result is null for an empty list or an
// entry without a widget; qobject_cast passes null through, so callers can cast first and check
// once.
QWidget *topScreen() {
    const auto &screens = screensProvider().screens();
    return screens.isEmpty() ? nullptr : screens.last().widget.data();
}

// The queue's address of the series episode the tour downloads from its title
// record (with its captions and dub), for the offline stops.
QString &tourEpisodeDownload() {
    // One string for the whole run, returned by reference so that queueEpisodeForTour() can write
    // it and the offline playback stop can read it much later. It stays empty if the episode was
    // never queued.
    static QString url;
    return url;
}

// Queues season 1 episode 1 of the sample series as its download picker does,
// so the catalogue knows what it is and fetches its companion files.
QCoro::Task<void> queueEpisodeForTour(DownloadManager &queue) {
    // The record has to stay a local of the coroutine: the season pointer below points into it,
    // and the coroutine's frame keeps it alive across the waits.
    const SingleDataModel record = co_await readSingleData(QStringLiteral("2001"));
    const Series *season = record.dl ? record.dl->seriesFor(QStringLiteral("1")) : nullptr;
    // Both lists are checked because first() must not be called on an empty one. A record without
    // downloads, without season 1 or without episodes ends the task with nothing queued.
    if (!season || season->items.isEmpty() || season->items.first().episodes.isEmpty())
        co_return;
    const QString link = season->items.first().episodes.first().url.value_or(QString());
    // The entry ties the title's record to this one link. If none can be made from them, the
    // episode is left out of the queue.
    const std::optional<OfflineEntry> entry = OfflineEntry::fromRecord(record, QStringLiteral("2001"), link);
    if (!entry)
        co_return;
    // The catalogue is told about the link before the download is queued; the other way round, the
    // download could get under way while the catalogue does not yet know which title it belongs
    // to.
    OfflineCatalog::instance().expect(link, *entry);
    // The returned fetcher is not used here; the call is made for its effect and has to come
    // before the download is queued.
    CompanionFetcher::instance();
    co_await queue.enqueueDownload(link, QStringLiteral("The.House.by.the.Sea.S01E01.720p.mp4"), false,
                                   record.poster.value_or(QString()));
    // The address is taken from the catalogue's own entry and not from the link above. The loop
    // does not stop at a match, so with several entries for title 2001 the last one wins.
    for (const OfflineEntry &kept : OfflineCatalog::instance().entries())
        if (kept.titleId == QLatin1String("2001"))
            tourEpisodeDownload() = kept.videoUrl;
}

// Downloads in several states from the stand-in: an episode of the sample
// series with its captions and dub, one that finishes at once, an address it
// does not know (fails), one from its slow mirror (stays under way) with one
// waiting behind it, and one paused before it starts.
QCoro::Task<void> queueDownloadsForTour() {
    // A single try block covers the whole sequence: the first exception ends it with a log line,
    // and the downloads queued before that stay in the queue.
    try {
        LocalStorageCore store;
        // The tour gets a folder of its own below the application's data. Storing it replaces the
        // download folder set before, and it is stored before the first download is queued.
        const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                   .filePath(QStringLiteral("tour-downloads"));
        QDir().mkpath(folder);
        co_await store.save(QString::fromLatin1(StoreKeys::downloadPath), folder.toStdString());
        const QUrl base(ApiBaseCore::opts().baseUrl);
        // Each path starts with a slash, so it replaces the base address's whole path: with a base
        // path of /api/, "/files/blob/3000000" resolves to exactly that path on the same host and
        // not to one below /api/.
        const auto link = [&base](const char *path) { return base.resolved(QUrl(QString::fromLatin1(path))).toString(); };
        QString poster;
        // The poster is borrowed from the first of the newest films. Without a start-up record or
        // films the downloads are queued with an empty poster.
        if (const auto &record = splashDataProvider().value(); record && !record->newMovies.isEmpty())
            poster = record->newMovies[0].poster.value_or(QString());
        DownloadManager &queue = DownloadManager::instance();
        // The queue's stored state has to be loaded before anything is added to it.
        co_await queue.loaded();
        co_await queueEpisodeForTour(queue);
        co_await queue.enqueueDownload(link("/files/blob/3000000"), QStringLiteral("Nosferatu.1922.720p.mp4"), true, poster);
        co_await queue.enqueueDownload(link("/media/missing/Metropolis.1927.mkv"), QString(), true, poster);
        // The order of these calls makes the states: the slow download has to be queued before the
        // next one to keep that one waiting behind it.
        co_await queue.enqueueDownload(link("/slow/files/blob/80000000"), QStringLiteral("The.House.by.the.Sea.S01E05.mkv"),
                                       false, poster);
        co_await queue.enqueueDownload(link("/files/blob/5000000"), QStringLiteral("Sherlock.Jr.1924.mp4"), true, poster);
        // The address is kept because pausing names the download by the same string it was queued
        // with.
        const QString paused = link("/files/blob/4000000");
        co_await queue.enqueueDownload(paused, QStringLiteral("Detour.1945.mkv"), true, poster);
        queue.pauseDownload(paused);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Tour: downloads not queued: " + QString::fromUtf8(e.what());
    }
}

// Gives null for any other screen and also for a title page that is still loading or has failed,
// since only its Title content counts. A non-null result therefore also means that the title's
// record is on screen.
DownloadPage *shownPicker() {
    auto *single = qobject_cast<SinglePage *>(topScreen());
    return single && single->content() == SinglePage::Content::Title ? single->findChild<DownloadPage *>() : nullptr;
}

// Leaves a margin of 24 pixels above the section: an anchor at 900 scrolls to 876. The scroll bar
// limits the value to its range, so an anchor near the top, say at 10, gives the minimum and not
// -14. Without a title page or the section nothing moves.
void scrollToPicker() {
    if (auto *single = qobject_cast<SinglePage *>(topScreen()))
        if (QWidget *anchor = single->sectionAnchor(QStringLiteral("دانلود")))
            single->scrollArea()->verticalScrollBar()->setValue(anchor->y() - 24);
}

// A missing picker counts as not settled, while a picker without any collapsible bodies counts as
// settled. A single body still in motion is enough to hold the stop back.
bool pickerSettled() {
    DownloadPage *picker = shownPicker();
    if (!picker)
        return false;
    for (CollapsibleBody *body : picker->findChildren<CollapsibleBody *>())
        if (!body->isSettled())
            return false;
    return true;
}

// A home page without its scroll area is treated as not shown, so callers may use scrollArea() on
// the result without a check of its own.
NewHomePage *shownHome() {
    auto *home = qobject_cast<NewHomePage *>(topScreen());
    return home && home->scrollArea() ? home : nullptr;
}

// Signs the tour's account in as the sign-in screen does, leaves a little
// viewing history, so the home page shows its continue-watching row, and
// reads the start-up record again as the next start would.
QCoro::Task<void> signInForTour(QString username, QString password, QString captcha) {
    // The three arguments are taken by value because the coroutine goes on after its caller has
    // returned; references could be dangling after the first wait.
    try {
        const SignInOutcome outcome = co_await SignInService::submit(
            QString::fromLatin1(EndPoints::login), SignInRequests::loginBody(username, password, captcha));
        // A refused sign-in leaves the function here and so skips the return to the home page at
        // the end. An exception, in contrast, is logged and still reaches it.
        if (outcome.kind != SignInOutcome::Kind::SignedIn) {
            qDebug().noquote() << "Tour: the tour's account was not signed in";
            co_return;
        }
        ApiBaseCore api = co_await ApiBaseCore::create();
        // The positions differ in how far each title was watched: 754 of 840 is about 90 percent,
        // 40 of 60 about 67 percent and 60 of 6000 is 1 percent. The series entry also names
        // season 2 and episode 3. All values are sent as strings.
        const std::vector<nlohmann::ordered_json> viewing{
            {{"id", "1001"}, {"current", "754"}, {"duration", "840"}},
            {{"id", "2001"}, {"current", "40"}, {"duration", "60"}, {"s", "2"}, {"e", "3"}},
            {{"id", "1003"}, {"current", "60"}, {"duration", "6000"}},
        };
        // Each position is awaited before the next is sent, so they arrive in the order of the
        // list.
        for (const nlohmann::ordered_json &position : viewing)
            co_await api.postHTTP(QString::fromLatin1(EndPoints::playTime), position);
        splashDataProvider().invalidate();
        co_await splashDataProvider().read();
    } catch (const std::exception &e) {
        qDebug().noquote() << "Tour: signing in failed: " + QString::fromUtf8(e.what());
    }
    // Comes after the record has been read again, so the home page that opens now can use the
    // account's data.
    screensProvider().clearAllAndGoToHome();
}

// Opens a series in the player where the account stopped, then shows the
// episodes of its first season once the picture plays.
QCoro::Task<void> openSeriesForTour(QString id) {
    // The id is a copy for the same reason as in signInForTour(): the task outlives the call that
    // started it.
    try {
        const SingleDataModel record = co_await readSingleData(id);
        HomeLinks::openPlayer(ResumeDecision::decide(id, QStringLiteral("1"), QStringLiteral("2"), record).playerArguments);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Tour: the series could not be opened: " + QString::fromUtf8(e.what());
        co_return;
    }
    // The player must be the current root screen as soon as openPlayer() returns. If it is not,
    // the task ends and the stop's condition stays unmet.
    PlayerPage *player = shownPlayer();
    if (!player)
        co_return;
    // The player can be closed while this task is suspended, so it is held by a guarded pointer
    // and tested again after a wait before it is used.
    QPointer<PlayerPage> alive = player;
    co_await qCoro(player->session(), &PlayerSession::changed);
    // The signal does not say what changed, so the loading screen is checked again after each one.
    // The pointer is tested first, which ends the loop if the player has gone.
    while (alive && alive->showsLoadingScreen())
        co_await qCoro(alive->session(), &PlayerSession::changed);
    if (alive) {
        // Seasons are counted from zero here, unlike the season "1" used to look up downloads.
        alive->session()->browseSeason(0);
    }
}

// All three parts are needed: a token query that is ready may still hold false for a signed-out
// user, the account data is read separately, and the home page has to be back on top with its
// scroll area.
bool signedInAndRead() {
    const Query<bool> &token = StateContainer::instance().jwtTokenProvider();
    const Query<DashboardDataModel> &account = dashboardDataProvider();
    return token.state() == LoadState::Ready && token.value() == true && account.state() == LoadState::Ready &&
           shownHome() != nullptr;
}

// The home page scrolled so that its first row named `rowName` is at the top.
void addHomeRowStop(Tour &tour, const QString &rowName) {
    // The stop's name is built from the row's, so "movieRow" becomes "home-movieRow". The action
    // keeps its own copy of the name, because it runs after this function and its argument are
    // gone.
    tour.add({QStringLiteral("home-") + rowName,
              [rowName] {
                  NewHomePage *home = shownHome();
                  if (!home)
                      return;
                  // Only direct children of the scrolled widget are searched, for their y() is
                  // measured in that widget and can be used as the scroll position unchanged. For
                  // a row nested deeper, y() would be relative to some other parent. When several
                  // rows share the name, the first is used.
                  QWidget *row = home->scrollArea()->widget()->findChild<QWidget *>(rowName, Qt::FindDirectChildrenOnly);
                  if (row)
                      home->scrollArea()->verticalScrollBar()->setValue(row->y());
                  else
                      qDebug().noquote() << "Tour: the home page has no " + rowName;
              },
              [] { return shownHome() != nullptr; }, 5000, 1500});
}

} // namespace

// Makes the helper from the unnamed namespace usable from other source files.
QWidget *tourTopScreen() { return topScreen(); }

void registerTourStops() {
    // The stops' lambdas run after this callback has returned, so whatever they capture (the
    // account, a row's name, the window) is captured by value. Shared conditions such as onLanding
    // capture nothing and can be copied freely.
    Tour::registerStops([](Tour &tour) {
        // Has no action, since the program is already starting; the condition only waits for a
        // root with a navigator.
        tour.add({QStringLiteral("splash"), nullptr, [] { return rootNavigator() != nullptr; }, 15000, 0});
        // Wherever the start-up leads: the landing shell, or the
        // connection-failure screen when the service cannot be reached.
        tour.add({QStringLiteral("after-start-up"), nullptr, [] {
                      RouteNavigator *navigator = rootNavigator();
                      return navigator && navigator->currentName() != Routes::splash;
                  }, 60000});
        auto onLanding = [] { return onRoute(Routes::landingPage); };
        // Stricter than onLanding: the shell can be the current route while its home page has no
        // scroll area yet, or while another screen lies on top.
        auto homeShown = [] { return onRoute(Routes::landingPage) && shownHome() != nullptr; };

        // Signed out: the shell expanded and collapsed over the home page,
        // the categories panel, the watch-online page.
        tour.add({QStringLiteral("signed-out-expanded"), [] { openingMenuProvider().set(true); }, homeShown, 15000,
                  2500});
        // The home page was already there for the stop before, so the route alone is enough as a
        // condition.
        tour.add({QStringLiteral("signed-out-collapsed"), [] { openingMenuProvider().set(false); }, onLanding, 5000});
        tour.add({QStringLiteral("categories"),
                  [] {
                      // The stop before collapsed the menu, so it is opened again before the
                      // categories are shown.
                      openingMenuProvider().set(true);
                      showCategoriesWidgetProvider().set(true);
                  },
                  onLanding, 5000});
        tour.add({QStringLiteral("online"),
                  [] {
                      // The categories panel is switched off first so that it does not stay open
                      // over the new page.
                      showCategoriesWidgetProvider().set(false);
                      screensProvider().addScreen(QStringLiteral("OnlinePage"), [] { return new OnlinePage; });
                  },
                  [] {
                      auto *online = qobject_cast<OnlinePage *>(topScreen());
                      // Compares with exactly five, so this number has to follow when the page
                      // gets more or fewer rows.
                      return online && online->finishedRows() == 5;
                  },
                  15000, 2500});

        // The sign-in screen with both of its tabs.
        auto signinShown = [] {
            // The sign-in page counts only while it shows its forms, because for a signed-in user
            // the same page shows the dashboard.
            auto *signin = qobject_cast<SigninPage *>(topScreen());
            return signin && signin->content() == SigninPage::Content::Forms;
        };
        tour.add({QStringLiteral("signin"),
                  [] {
                      // The tab is kept outside the page, so it is set before the page opens; 0 is
                      // the sign-in tab and 1, in the next stop, the registration tab.
                      selectedSignInPageProvider().set(0);
                      ScreenRegistry::open(QStringLiteral("SigninPage"));
                  },
                  signinShown, 5000});
        tour.add({QStringLiteral("signin-registration"), [] { selectedSignInPageProvider().set(1); }, signinShown,
                  5000});
        // Signing in asks for the captcha first.
        tour.add({QStringLiteral("signin-captcha"),
                  [] {
                      // Returns from the registration tab first, so that the fields read below are
                      // those of the sign-in form.
                      selectedSignInPageProvider().set(0);
                      auto *signin = qobject_cast<SigninPage *>(topScreen());
                      if (!signin)
                          return;
                      const QList<TarnTextField *> fields = signin->fields();
                      // The size is checked before the first two fields are used. With fewer
                      // fields nothing is typed, but the button is still pressed.
                      if (fields.size() >= 2) {
                          fields[0]->setText(QStringLiteral("demo"));
                          fields[1]->setText(QStringLiteral("demo1234"));
                      }
                      signin->submitButton()->click();
                  },
                  [] {
                      auto *captcha = shownDialog<CaptchaDialog>();
                      // Any status except Loading will do, so a captcha image that failed to load
                      // also completes the stop.
                      return captcha && captcha->image()->status() != CaptchaImage::Status::Loading;
                  },
                  10000, 500});
        tour.add({QStringLiteral("signin-easy-login"),
                  [] {
                      // The captcha of the stop before is left through its own back button, so
                      // that the sign-in page below can be used again.
                      if (auto *captcha = shownDialog<CaptchaDialog>())
                          captcha->backButton()->click();
                      if (auto *signin = qobject_cast<SigninPage *>(topScreen()))
                          if (QPushButton *easy = signin->link(QStringLiteral("ورود آسان")))
                              easy->click();
                  },
                  [] {
                      auto *signin = qobject_cast<SigninPage *>(topScreen());
                      // The panel is searched for from the window and not from the page, which
                      // finds it wherever in the window it was placed. The captcha must also have
                      // gone, or it would still cover the view.
                      auto *panel = signin ? signin->window()->findChild<EasyLoginPage *>() : nullptr;
                      return !shownDialog<CaptchaDialog>() && panel && panel->isVisible();
                  },
                  5000, 600});

        tour.add({QStringLiteral("forgot-password"),
                  [] {
                      // The panel belongs to the window, so opening another screen would not take
                      // it away; it is closed explicitly first.
                      if (QWidget *window = WindowService::instance().window())
                          if (auto *panel = window->findChild<EasyLoginPage *>())
                              panel->close();
                      ScreenRegistry::open(QStringLiteral("ForgotPage"));
                  },
                  [] { return qobject_cast<ForgotPage *>(topScreen()) != nullptr; }, 5000});
        // The recovery code sheets, asked for the sample account.
        tour.add({QStringLiteral("recovery-email-code"),
                  [] {
                      if (auto *forgot = qobject_cast<ForgotPage *>(topScreen())) {
                          // The address has to be in the field before the reset is requested, as
                          // the request takes no argument.
                          forgot->emailField()->setText(QStringLiteral("demo@example.com"));
                          forgot->sendPasswordReset();
                      }
                  },
                  [] {
                      auto *forgot = qobject_cast<ForgotPage *>(topScreen());
                      if (!forgot || !forgot->sheet() || !forgot->sheet()->isVisible())
                          return false;
                      // This condition also acts: the check that finds the sheet visible fills in
                      // its code boxes, so the stop shows them filled. Until then it changes
                      // nothing.
                      forgot->sheet()->codeField()->setText(QStringLiteral("12345"));
                      return true;
                  },
                  5000});
        tour.add({QStringLiteral("recovery-sms-code"),
                  [] {
                      // The email sheet is closed while its page is still on top; after the next
                      // open() the cast above would no longer find it.
                      if (auto *forgot = qobject_cast<ForgotPage *>(topScreen()); forgot && forgot->sheet())
                          forgot->sheet()->close();
                      NavigationTarget target;
                      target.identifier = QStringLiteral("ForgotSmsPage");
                      ScreenRegistry::open(target);
                  },
                  [] {
                      auto *sms = qobject_cast<ForgotSmsPage *>(topScreen());
                      if (!sms)
                          return false;
                      // The page may not be there yet when the action ends, so the number is
                      // entered from the condition. The first check with an empty field fills it,
                      // asks for the code and returns false. Later checks find the field filled
                      // and only wait, so the code is requested once and not at every check.
                      if (!sms->codeSheet()) {
                          if (sms->mobileField()->text().isEmpty()) {
                              sms->mobileField()->setText(QStringLiteral("09120000000"));
                              sms->sendSmsCode();
                          }
                          return false;
                      }
                      return sms->codeSheet()->isVisible();
                  },
                  5000});
        tour.add({QStringLiteral("terms"),
                  [] {
                      // Only an existing code sheet is closed; if the stop before never got one,
                      // the terms are opened directly.
                      if (auto *sms = qobject_cast<ForgotSmsPage *>(topScreen()); sms && sms->codeSheet())
                          sms->codeSheet()->close();
                      ScreenRegistry::open(QStringLiteral("TermsPage"));
                  },
                  [] {
                      auto *terms = qobject_cast<TermsPage *>(topScreen());
                      // Either the text or a message completes the stop, so a failure to load the
                      // terms is shown as well instead of being waited out.
                      return terms && (!terms->html().isEmpty() || !terms->message().isEmpty());
                  },
                  5000});

        // Signed in: the shell with the account's name and tag, then the
        // home page row kind by row kind.
        const QStringList account = qEnvironmentVariable("TARNIX_TOUR_ACCOUNT").split(QLatin1Char(':'));
        // The value must split into exactly three parts, used in order as username, password and
        // captcha. An unset variable gives one part, and a password with a colon in it gives four;
        // in both cases the whole signed-in stretch is left out.
        if (account.size() == 3) {
            // The action only starts the sign-in. The task runs on by itself after the lambda has
            // returned, and the condition watches the shared queries for its outcome.
            tour.add({QStringLiteral("signed-in-expanded"),
                      [account] { signInForTour(account[0], account[1], account[2]); }, &signedInAndRead, 15000,
                      2500});
            tour.add({QStringLiteral("notifications"),
                      [] {
                          // The window is passed along because this name has a dialog opener,
                          // which does nothing without one.
                          if (StarterApp *root = StarterApp::current())
                              ScreenRegistry::open(QStringLiteral("NotificationsPage"), root->window());
                      },
                      [] {
                          StarterApp *root = StarterApp::current();
                          auto *dialog = root ? root->window()->findChild<NotificationsPage *>() : nullptr;
                          // An open dialog is not enough: at least one card must have arrived, so
                          // the account needs notifications for this stop.
                          return dialog && !dialog->cards().isEmpty();
                      },
                      10000, 1500});
            tour.add({QStringLiteral("signed-in-collapsed"),
                      [] {
                          // The dialog is closed before the menu collapses, so that it does not
                          // cover the shell.
                          if (StarterApp *root = StarterApp::current())
                              if (auto *dialog = root->window()->findChild<NotificationsPage *>())
                                  dialog->close();
                          openingMenuProvider().set(false);
                      },
                      onLanding, 5000});
            tour.add({QStringLiteral("home-top"), [] { openingMenuProvider().set(true); }, homeShown, 5000});
            // The names must match the object names that the rows carry on the home page. A row
            // the page lacks is logged, and its stop still completes, since its condition asks
            // only for the home page.
            for (const char *row : {"continueWatchingRow", "movieRow", "genreRow", "seriesRow", "weekRow"})
                addHomeRowStop(tour, QString::fromLatin1(row));
            tour.add({QStringLiteral("home-end"),
                      [] {
                          // The end is read from the scroll bar when the action runs, so it fits
                          // whatever rows the page has by then.
                          if (NewHomePage *home = shownHome())
                              home->scrollArea()->verticalScrollBar()->setValue(
                                  home->scrollArea()->verticalScrollBar()->maximum());
                      },
                      homeShown, 5000, 1500});
            // The account screen: the sign-in entry shows the dashboard to a
            // signed-in user, with the account menu beside it.
            tour.add({QStringLiteral("dashboard"), [] { ScreenRegistry::open(QStringLiteral("SigninPage")); },
                      [] {
                          auto *signin = qobject_cast<SigninPage *>(topScreen());
                          // The dashboard is looked for inside the sign-in page, because that page
                          // stays the top screen and holds the dashboard as a child.
                          auto *dashboard = signin ? signin->findChild<DashboardPage *>() : nullptr;
                          return dashboard && dashboard->hasData();
                      },
                      10000, 2000});
            tour.add({QStringLiteral("dashboard-end"),
                      [] {
                          auto *signin = qobject_cast<SigninPage *>(topScreen());
                          auto *dashboard = signin ? signin->findChild<DashboardPage *>() : nullptr;
                          // The chain passes null along, so a missing page, dashboard or scroll
                          // area leaves the position as it is.
                          if (auto *scroll = dashboard ? dashboard->findChild<QScrollArea *>() : nullptr)
                              scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                      },
                      [] { return qobject_cast<SigninPage *>(topScreen()) != nullptr; }, 5000, 600});
            tour.add({QStringLiteral("tickets"), [] { ScreenRegistry::open(QStringLiteral("TicketsPage")); },
                      [] {
                          auto *tickets = qobject_cast<TicketsPage *>(topScreen());
                          // The list must have at least one row, because the next stop opens the
                          // first of them.
                          return tickets && !tickets->list()->rows().isEmpty();
                      },
                      10000});
            tour.add({QStringLiteral("ticket-conversation"),
                      [] {
                          // As a press on the first ticket's row.
                          auto *tickets = qobject_cast<TicketsPage *>(topScreen());
                          if (!tickets || tickets->list()->rows().isEmpty())
                              return;
                          QWidget *row = tickets->list()->rows().first();
                          // The event is placed in the middle of the row: for a row of 400 by 80
                          // that is (200, 40), inside its area whatever its size.
                          const QPointF at(row->width() / 2.0, row->height() / 2.0);
                          QMouseEvent release(QEvent::MouseButtonRelease, at, row->mapToGlobal(at), Qt::LeftButton,
                                              Qt::NoButton, Qt::NoModifier);
                          // sendEvent() delivers the event before it returns, so the event can
                          // live on the stack. Only the release is sent, with the left button no
                          // longer among those held.
                          QCoreApplication::sendEvent(row, &release);
                      },
                      [] { return qobject_cast<ChatPage *>(topScreen()) != nullptr; }, 10000});
            tour.add({QStringLiteral("new-ticket-dialog"),
                      [] {
                          // The conversation has to be removed first; only then is the tickets
                          // page on top again, where the cast on the next line can find it.
                          screensProvider().removeScreen(); // back from the conversation
                          if (auto *tickets = qobject_cast<TicketsPage *>(topScreen()))
                              tickets->newTicketButton()->click();
                      },
                      [] {
                          QWidget *window = WindowService::instance().window();
                          auto *dialog = window ? window->findChild<NewTicketDialog *>() : nullptr;
                          return dialog && dialog->isVisible();
                      },
                      5000, 600});
            tour.add({QStringLiteral("player-settings"),
                      [] {
                          // The dialog is searched for in the window, as in the condition that
                          // waited for it, and closed before the next screen opens.
                          if (QWidget *window = WindowService::instance().window())
                              if (auto *dialog = window->findChild<NewTicketDialog *>())
                                  dialog->close();
                          ScreenRegistry::open(QStringLiteral("GlobalSettingsPage"));
                      },
                      [] {
                          auto *settings = qobject_cast<GlobalSettingsPage *>(topScreen());
                          // Waits for the settings to be read, so that the page is not taken while
                          // it still shows its loading state.
                          return settings && !settings->isLoading();
                      },
                      10000});
            // The sample series' season chooser, as its title page opens it, then the watch history.
            tour.add({QStringLiteral("season-chooser"),
                      [] {
                          NavigationTarget target;
                          // Any mode but "playLast" makes the registered builder pass false to the
                          // chooser.
                          target.identifier = QStringLiteral("SeasonChooserPage");
                          target.searchParams = {{QStringLiteral("id"), QStringLiteral("2001")},
                                                 {QStringLiteral("mode"), QStringLiteral("choose")}};
                          ScreenRegistry::open(target);
                      },
                      [] {
                          auto *chooser = qobject_cast<SeasonChooserPage *>(topScreen());
                          // Loaded content may still be fading in, so both the content and the
                          // animation have to be finished.
                          return chooser && chooser->content() != SeasonChooserPage::Content::Loading &&
                                 !chooser->isFadingIn();
                      },
                      10000, 1000});
            tour.add({QStringLiteral("watch-history"), [] { ScreenRegistry::open(QStringLiteral("SeenPage")); },
                      [] {
                          auto *seen = qobject_cast<SeenPage *>(topScreen());
                          // Every state after loading counts, so an empty history completes the
                          // stop too.
                          return seen && seen->content() != SeenPage::Content::Loading;
                      },
                      10000, 1500});
            // The search panel dropped down with a page of results, then the
            // results screen with its filter row and the genre sheet open.
            QWidget *tourWindow = tour.window();
            tour.add({QStringLiteral("search-panel"),
                      [tourWindow] {
                          // The panel is opened first, then searched for below the window. The
                          // text has to be in the field before submit() is called, since that call
                          // carries no text itself.
                          searchOpenedProvider().set(true);
                          if (auto *panel = tourWindow->findChild<SearchPage *>()) {
                              panel->field()->setText(QStringLiteral("the"));
                              panel->state()->submit();
                          }
                      },
                      [tourWindow] {
                          auto *panel = tourWindow->findChild<SearchPage *>();
                          return panel && panel->view() == SearchPage::View::Results;
                      },
                      10000, 1000});
            tour.add({QStringLiteral("search-results"),
                      [] {
                          // The panel is closed first, so that it does not hang over the results
                          // screen.
                          searchOpenedProvider().set(false);
                          NavigationTarget target;
                          target.identifier = ShellRules::Screens::searchResult;
                          target.title = QStringLiteral("همه فیلم ها");
                          target.searchParams = {{QStringLiteral("type"), QStringLiteral("movie")}};
                          // Turns on four of the switches that the registered builder copies into
                          // SearchResultFilters; the day and type filters keep their defaults.
                          target.sortButtons = target.displayOrder = target.imdbFilter = target.genreFilter = true;
                          ScreenRegistry::open(target);
                          // The sheet opens only if the results screen is already on top when
                          // open() returns; otherwise the cast gives null and this step is
                          // skipped.
                          if (auto *results = qobject_cast<SearchResultPage *>(topScreen()))
                              results->openSheet(QStringLiteral("genre"));
                      },
                      [tourWindow] {
                          auto *results = qobject_cast<SearchResultPage *>(topScreen());
                          // The results and the sheet are waited for together, since the sheet can
                          // be there while the titles behind it are still loading.
                          return results && results->content() != SearchResultPage::Content::Loading &&
                                 tourWindow->findChild<OptionSheet *>() != nullptr;
                      },
                      10000, 1500});
            // A closed sheet may remain as a hidden child of the window until it is deleted, so
            // the condition accepts both no sheet and a hidden one.
            tour.add({QStringLiteral("search-results-grid"),
                      [tourWindow] {
                          if (auto *sheet = tourWindow->findChild<OptionSheet *>())
                              sheet->close();
                      },
                      [tourWindow] { return tourWindow->findChild<OptionSheet *>() == nullptr ||
                                            !tourWindow->findChild<OptionSheet *>()->isVisible(); },
                      5000, 800});
            // The artists archive, a person's page and the top charts.
            tour.add({QStringLiteral("cast-archive"), [] { ScreenRegistry::open(ShellRules::Screens::castArchive); },
                      [] {
                          auto *archive = qobject_cast<CastArchivePage *>(topScreen());
                          // Only the loaded cards count, so an error or an empty archive does not
                          // complete this stop.
                          return archive && archive->content() == CastArchivePage::Content::Cards;
                      },
                      10000, 1500});
            tour.add({QStringLiteral("person"),
                      [] {
                          NavigationTarget target;
                          target.identifier = QStringLiteral("CastDetailsPage");
                          target.searchParams.insert(QStringLiteral("id"), QStringLiteral("2"));
                          ScreenRegistry::open(target);
                      },
                      [] {
                          auto *person = qobject_cast<CastDetailsPage *>(topScreen());
                          // The person and the person's titles load separately. The person has to
                          // have arrived, while for the titles any result other than loading is
                          // enough.
                          return person && person->content() == CastDetailsPage::Content::Person &&
                                 person->titles() != CastDetailsPage::Titles::Loading;
                      },
                      10000, 1500});
            tour.add({QStringLiteral("tops"),
                      [] {
                          NavigationTarget target;
                          target.identifier = ShellRules::Screens::tops;
                          // The action text reaches the charts page unchanged through its
                          // registered builder.
                          target.action = QStringLiteral("250movie");
                          ScreenRegistry::open(target);
                      },
                      [] {
                          auto *tops = qobject_cast<TopsPage *>(topScreen());
                          return tops && tops->content() == TopsPage::Content::Entries;
                      },
                      10000, 1500});
            // These add further stops at this place in the order, after the charts and before the
            // downloads.
            addListTourStops(tour);
            addAccountTourStops(tour);
            // The downloads screen, empty and then with downloads in every state,
            // and the settings dialog over it.
            tour.add({QStringLiteral("downloads-empty"), [] { ScreenRegistry::open(ShellRules::Screens::downloads); },
                      [] {
                          auto *downloads = qobject_cast<DownloadStatusWidget *>(topScreen());
                          return downloads && downloads->showsEmpty();
                      },
                      5000});
            // The downloads screen is still open from the stop before, so this action only starts
            // the queueing and the rows appear while the condition watches.
            tour.add({QStringLiteral("downloads"), [] { queueDownloadsForTour(); },
                      [] {
                          auto *downloads = qobject_cast<DownloadStatusWidget *>(topScreen());
                          // Six downloads are queued when the series episode is among them and
                          // five when it was left out, so five is the least a full run gives.
                          if (!downloads || downloads->rows().size() < 5)
                              return false;
                          bool running = false, failed = false, complete = false;
                          // The rows are scanned together because each state may be found in a
                          // different one. Running, failed and complete must all occur at the same
                          // time; waiting and paused rows are not required.
                          for (DownloadRow *row : downloads->rows()) {
                              running |= row->state() == DownloadListRules::RowState::Running;
                              failed |= row->state() == DownloadListRules::RowState::Failed;
                              complete |= row->state() == DownloadListRules::RowState::Complete;
                          }
                          return running && failed && complete;
                      },
                      20000, 1500});
            tour.add({QStringLiteral("settings"),
                      [] {
                          // Like the notifications, the settings have a dialog opener and need the
                          // window to cover.
                          if (StarterApp *root = StarterApp::current())
                              ScreenRegistry::open(ShellRules::Screens::settings, root->window());
                      },
                      [] {
                          StarterApp *root = StarterApp::current();
                          auto *dialog = root ? root->window()->findChild<SettingsPage *>() : nullptr;
                          return dialog && dialog->isLoaded();
                      },
                      5000});
            // The download section of a film and of a series, as a user opens it.
            tour.add({QStringLiteral("download-picker-film-title"),
                      [] {
                          // The settings dialog is closed first, so that the title page is not
                          // opened underneath it.
                          if (StarterApp *root = StarterApp::current())
                              if (auto *dialog = root->window()->findChild<SettingsPage *>())
                                  dialog->close();
                          HomeLinks::openTitle(QStringLiteral("1001"));
                      },
                      [] { return shownPicker() != nullptr; }, 10000, 0});
            tour.add({QStringLiteral("download-picker-film"),
                      [] {
                          auto *single = qobject_cast<SinglePage *>(topScreen());
                          DownloadPage *picker = shownPicker();
                          // The sections are worked out from the record's downloads, so both the
                          // record and its download part must be there; otherwise nothing is
                          // toggled.
                          if (!picker || !single->record() || !single->record()->dl)
                              return;
                          // The keys come from the same rules that divide a film's downloads into
                          // sections, so none is written out here. Each section is toggled once; a
                          // second pass would undo the first.
                          for (const auto &section : DownloadPickerRules::movieSections(*single->record()->dl))
                              picker->toggleSection(section.key);
                          scrollToPicker();
                      },
                      pickerSettled, 5000, 800});
            tour.add({QStringLiteral("download-picker-series-title"), [] { HomeLinks::openTitle(QStringLiteral("2001")); },
                      [] { return shownPicker() != nullptr; }, 10000, 0});
            tour.add({QStringLiteral("download-picker-series"),
                      [] {
                          // The season is toggled before the quality inside it. The season is
                          // named by its number as text, while the quality is an index from zero,
                          // so this picks the first quality of season 1.
                          if (DownloadPage *picker = shownPicker()) {
                              picker->toggleSeason(QStringLiteral("1"));
                              picker->toggleQuality(QStringLiteral("1"), 0);
                              scrollToPicker();
                          }
                      },
                      pickerSettled, 5000, 800});
            tour.add({QStringLiteral("download-picker-series-sheet"),
                      [] {
                          // Takes the first button with this name in the picker, so the season and
                          // quality opened by the stop before have to be there already.
                          if (DownloadPage *picker = shownPicker())
                              if (auto *episode = picker->findChild<QPushButton *>(QStringLiteral("episodeButton")))
                                  episode->click();
                      },
                      [] {
                          DownloadPage *picker = shownPicker();
                          return picker && picker->sheet() && picker->sheet()->isVisible();
                      },
                      5000, 600});
            // A title page: the first of the newest films, opened as a tile does.
            tour.add({QStringLiteral("title-page"),
                      [] {
                          // The sheet is closed through the old picker while the series page is
                          // still on top, before the next title replaces it.
                          if (DownloadPage *picker = shownPicker())
                              if (picker->sheet())
                                  picker->sheet()->close();
                          const Query<SplashDataModel> &record = splashDataProvider();
                          // The record, the list and the id can each be absent and are checked in
                          // that order before they are used. If one is missing, the series page
                          // stays on top and also meets the condition.
                          if (record.value() && !record.value()->newMovies.isEmpty() && record.value()->newMovies[0].id)
                              HomeLinks::openTitle(QString::number(*record.value()->newMovies[0].id));
                      },
                      [] {
                          auto *single = qobject_cast<SinglePage *>(topScreen());
                          return single && single->content() == SinglePage::Content::Title;
                      },
                      10000, 2500});
            tour.add({QStringLiteral("title-page-information"),
                      [] {
                          if (auto *single = qobject_cast<SinglePage *>(topScreen()))
                              single->selectTab(1);
                      },
                      [] { return qobject_cast<SinglePage *>(topScreen()) != nullptr; }, 5000, 1500});
            // A bookmark toggled from the header, then the comments as they were.
            tour.add({QStringLiteral("title-page-after-bookmark"),
                      [] {
                          auto *single = qobject_cast<SinglePage *>(topScreen());
                          if (!single || !single->record())
                              return;
                          // The mark before the click is kept as a property on the page, because
                          // the condition is a separate lambda and needs the old value for
                          // comparison. The account may have the title marked already, so the stop
                          // waits for a change and not for a particular value.
                          single->setProperty("tourMarked", single->record()->isMarked());
                          if (QPushButton *bookmark = single->action(QStringLiteral("bookmark")))
                              bookmark->click();
                      },
                      [] {
                          auto *single = qobject_cast<SinglePage *>(topScreen());
                          // With an old value of false, this holds the stop back until the record
                          // says true, and the other way round.
                          if (!single || !single->record() ||
                              single->record()->isMarked() == single->property("tourMarked").toBool())
                              return false;
                          // The tab is changed only if it is not yet selected, so repeated checks
                          // do not select it again.
                          if (single->selectedTab() != 2)
                              single->selectTab(2); // "دیدگاه ها"
                          return true;
                      },
                      8000, 1500});
            // The player, opened from the title page as a user does: its loading
            // screen, a frame of the film where the account stopped with both
            // caption lines, the controls, and the settings panel.
            tour.add({QStringLiteral("player-loading"),
                      [] {
                          // Both caption languages are chosen before the player opens, so that
                          // they apply from the start. The stop that leaves the player sets the
                          // value back to 0.
                          playerPreferences().selectedSubtitleEnglishPersian.set(1);
                          if (auto *single = qobject_cast<SinglePage *>(topScreen()))
                              if (QPushButton *play = single->action(QStringLiteral("تماشای آنلاین")))
                                  play->click();
                      },
                      [] { return shownPlayer() != nullptr; }, 10000, 0});
            tour.add({QStringLiteral("player"), nullptr,
                      [] {
                          PlayerPage *player = shownPlayer();
                          // With two caption languages the line holds a line break between them,
                          // so looking for it waits for a moment when both are on screen. A single
                          // caption, or none, does not pass.
                          return player && !player->showsLoadingScreen() &&
                                 player->captions()->line().contains(QLatin1Char('\n'));
                      },
                      30000, 1000});
            tour.add({QStringLiteral("player-controls"),
                      [] {
                          // The controls may not exist yet, so they are checked as well as the
                          // player.
                          if (PlayerPage *player = shownPlayer(); player && player->controls())
                              player->controls()->showControls();
                      },
                      [] { return shownPlayer() != nullptr; }, 5000, 800});
            tour.add({QStringLiteral("player-quality-menu"),
                      [] {
                          if (PlayerPage *player = shownPlayer(); player && player->controls()) {
                              // The controls are shown before the menu button is pressed, so that
                              // the menu opens over visible controls.
                              player->controls()->showControls();
                              if (QPushButton *menu = player->controls()->button(QStringLiteral("qualityMenu")))
                                  menu->click();
                          }
                      },
                      [] { return shownPlayer() != nullptr; }, 5000, 800});
            tour.add({QStringLiteral("player-audio-menu"),
                      [] {
                          if (PlayerPage *player = shownPlayer(); player && player->controls()) {
                              // The same steps as for the quality menu, which was opened by the
                              // stop before.
                              player->controls()->showControls();
                              if (QPushButton *menu = player->controls()->button(QStringLiteral("audioMenu")))
                                  menu->click();
                          }
                      },
                      [] { return shownPlayer() != nullptr; }, 5000, 800});
            // The panel is opened through the shared preference and not through the player, so the
            // condition checks that the player has really created it.
            tour.add({QStringLiteral("player-settings-panel"),
                      [] { playerPreferences().showSettingsOverlay.set(true); },
                      [] {
                          PlayerPage *player = shownPlayer();
                          return player && player->settingsPanel();
                      },
                      5000, 800});
            tour.add({QStringLiteral("title-page-after-player"),
                      [] {
                          // Undoes the choice made before the player was opened, so the series
                          // that follows starts with the first setting again.
                          playerPreferences().selectedSubtitleEnglishPersian.set(0);
                          if (PlayerPage *player = shownPlayer())
                              player->closePlayer();
                      },
                      [] { return onRoute(Routes::landingPage) && qobject_cast<SinglePage *>(topScreen()); }, 5000,
                      1000});
            // A series in the player, resumed as its history card does, with its episode panel.
            tour.add({QStringLiteral("player-series-episodes"),
                      [] { openSeriesForTour(QStringLiteral("2001")); },
                      [] {
                          // Asking for a series keeps a film's player from passing. The side panel
                          // comes last, since openSeriesForTour() asks for the season's episodes
                          // only once the loading screen has gone.
                          PlayerPage *player = shownPlayer();
                          return player && player->session()->isSeries() && !player->showsLoadingScreen() &&
                                 player->sidePanel();
                      },
                      30000, 1000});
            tour.add({QStringLiteral("title-page-after-series"),
                      [] {
                          // Returns to the landing shell, whose screens stayed in place below the
                          // player; the trailer is started from there.
                          if (PlayerPage *player = shownPlayer())
                              player->closePlayer();
                      },
                      [] { return onRoute(Routes::landingPage); }, 5000, 300});
            tour.add({QStringLiteral("trailer"),
                      [] {
                          if (auto *single = qobject_cast<SinglePage *>(topScreen()))
                              if (QPushButton *trailer = single->action(QStringLiteral("نمایش تریلر")))
                                  trailer->click();
                      },
                      [] {
                          RouteNavigator *navigator = rootNavigator();
                          auto *trailer = navigator ? qobject_cast<VideoTrailerPage *>(navigator->currentScreen()) : nullptr;
                          // The trailer page shows a cover at first, so the stop waits until the
                          // cover has gone and the picture can be seen.
                          return trailer && !trailer->coverShown();
                      },
                      20000, 800});
            tour.add({QStringLiteral("title-page-after-trailer"),
                      [] {
                          RouteNavigator *navigator = rootNavigator();
                          // The trailer is a root route like the player, so it is found through
                          // the navigator and not through topScreen().
                          if (auto *trailer = navigator ? qobject_cast<VideoTrailerPage *>(navigator->currentScreen()) : nullptr)
                              trailer->closeTrailer();
                      },
                      [] { return onRoute(Routes::landingPage); }, 5000, 300});
        }
        // The window maximised from its title bar and at its smallest size.
        tour.add({QStringLiteral("window-maximised"), [] { WindowService::instance().toggleMaximized(); },
                  [] { return WindowService::instance().window() && WindowService::instance().window()->isMaximized(); },
                  5000, 800});
        tour.add({QStringLiteral("window-minimum"),
                  [] {
                      if (QWidget *window = WindowService::instance().window()) {
                          // The window has to leave the maximised state before it is resized, or
                          // the new size would not apply to what is shown.
                          window->showNormal();
                          window->resize(WindowService::minimumSize());
                      }
                  },
                  [] {
                      QWidget *window = WindowService::instance().window();
                      // The size must match exactly, so a window that ends up larger or smaller
                      // than the minimum does not complete the stop.
                      return window && !window->isMaximized() && window->size() == WindowService::minimumSize();
                  },
                  5000, 800});
        tour.add({QStringLiteral("no-internet"),
                  [] {
                      // Replaces the current route instead of covering it, so the landing shell is
                      // no longer below this screen.
                      if (RouteNavigator *navigator = rootNavigator())
                          navigator->pushReplacement(Routes::noInternet);
                  },
                  [] { return onRoute(Routes::noInternet); }});
        // Without the service: the downloads, and an episode downloaded with
        // its captions and dub playing in the built-in player.
        tour.add({QStringLiteral("offline-downloads"),
                  [] {
                      RouteNavigator *navigator = rootNavigator();
                      // The connection-failure screen must be the current route; its own button
                      // then leads to the offline downloads, the way a user gets there.
                      if (auto *page = navigator ? qobject_cast<NoInternetPage *>(navigator->currentScreen()) : nullptr)
                          page->downloadsButton()->click();
                  },
                  [] {
                      RouteNavigator *navigator = rootNavigator();
                      auto *page = navigator ? qobject_cast<OfflineDownloadsPage *>(navigator->currentScreen()) : nullptr;
                      // Needs at least one row, which comes from the downloads queued during the
                      // signed-in part.
                      return page && !page->downloads()->rows().isEmpty();
                  },
                  5000, 800});
        tour.add({QStringLiteral("offline-episode-playing"),
                  [] {
                      RouteNavigator *navigator = rootNavigator();
                      // Opens the episode by the address that queueEpisodeForTour() noted from the
                      // catalogue.
                      if (auto *page = navigator ? qobject_cast<OfflineDownloadsPage *>(navigator->currentScreen()) : nullptr)
                          page->downloads()->open(tourEpisodeDownload());
                  },
                  [] {
                      PlayerPage *player = shownPlayer();
                      // Besides the loading screen being gone, the session must have started, so
                      // the stop does not pass before playback begins.
                      return player && !player->showsLoadingScreen() && player->session()->started();
                  },
                  30000, 300});
        tour.add({QStringLiteral("offline-episode-dub-and-captions"),
                  [] {
                      // The captions are switched on again, because leaving the film's player had
                      // set them back to 0.
                      playerPreferences().selectedSubtitleEnglishPersian.set(1);
                      if (PlayerPage *player = shownPlayer()) {
                          player->controls()->showControls();
                          player->session()->changeAudio(QStringLiteral("Persian"));
                      }
                  },
                  [] {
                      PlayerPage *player = shownPlayer();
                      // Changing the audio takes time, so the choice must be made and the switch
                      // completed. For the captions any text is enough here, unlike the film's
                      // stop, which waits for two lines.
                      return player && player->session()->audioChosen() && !player->session()->audioSwitching() &&
                             !player->showsLoadingScreen() && !player->captions()->line().isEmpty();
                  },
                  30000, 1500});
    });
}
