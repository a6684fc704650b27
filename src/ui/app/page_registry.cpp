/*
 * Fills the lookup tables that turn a route or screen name into a widget. RouteTable serves the
 * root route stack, while ScreenRegistry serves the screens inside the shell, either with a
 * builder that returns a new page or with an opener that shows a dialog over a given window.
 * Navigation data travels as a RouteSettings argument map or as a NavigationTarget, and the
 * lambdas unpack from it what a page's constructor needs. The remaining setters hand factories and
 * openers to widgets that use pages from other folders. Nothing is shown here; the lambdas run
 * later, when something navigates.
 */
#include "page_registry.h"

#include "tour_stops.h"
#include "ui/controls/movie_item_widget.h"
#include "ui/navigation/route_table.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/casts/cast_archive_page.h"
#include "ui/pages/casts/cast_details_page.h"
#include "ui/pages/collaboration/collaboration_page.h"
#include "ui/pages/collection/archive_list_page.h"
#include "ui/pages/collection/collection_archive_page.h"
#include "ui/pages/collection/edit_my_archive_list_page.h"
#include "ui/pages/collection/public_collection_list_page.h"
#include "ui/pages/comments/comments_section.h"
#include "ui/pages/dashboard/dashboard_page.h"
#include "ui/pages/download_picker/download_page.h"
#include "ui/pages/downloads/download_status_widget.h"
#include "ui/pages/downloads/offline_downloads_page.h"
#include "ui/pages/error/no_internet_page.h"
#include "ui/pages/home/new_home_page.h"
#include "ui/pages/home/online_page.h"
#include "ui/pages/landing/landing_page.h"
#include "ui/pages/notifications/notifications_page.h"
#include "ui/pages/player_settings/global_settings_page.h"
#include "ui/pages/player/player_page.h"
#include "ui/pages/profile/edit_profile_page.h"
#include "ui/pages/profile/my_comments_page.h"
#include "ui/pages/profile/profile_page.h"
#include "ui/pages/requests/requests_page.h"
#include "ui/pages/trailer/video_trailer_page.h"
#include "ui/pages/recovery/forgot_page.h"
#include "ui/pages/seasons/season_chooser_page.h"
#include "ui/pages/seen/seen_page.h"
#include "ui/pages/search/search_page.h"
#include "ui/pages/search/search_result_page.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/pages/recovery/forgot_sms_page.h"
#include "ui/pages/signin/signin_page.h"
#include "ui/pages/single/single_page.h"
#include "ui/pages/terms/terms_page.h"
#include "ui/pages/tickets/tickets_page.h"
#include "ui/pages/tops/tops_page.h"
#include "ui/pages/plans/plans_screens.h"
#include "ui/pages/watchlist/private_watchlist_page.h"
#include "ui/pages/splash/splash_page.h"
#include "ui/app/starter_app.h"
#include "ui/navigation/route_navigator.h"
#include "core/playback/player_route_arguments.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"
#include "core/shell/shell_rules.h"

// Must run before the first StarterApp is built, because that constructor pushes Routes::splash at
// once and needs its builder. The pages are created without a parent, so whoever calls a builder
// has to place or own the result.
void registerPages() {
    // Stands in for route names that have no builder of their own; the tour reaches the
    // connection-failure screen as Routes::noInternet, which is given no builder here.
    RouteTable::setFallback([](const RouteSettings &) { return new NoInternetPage; });
    RouteTable::setBuilder(Routes::splash, [](const RouteSettings &) { return new SplashPage; });
    RouteTable::setBuilder(Routes::landingPage, [](const RouteSettings &) { return new LandingPage; });
    RouteTable::setBuilder(Routes::player, [](const RouteSettings &settings) {
        // The route carries a plain map, and fromMap() turns it into typed arguments, so keys
        // written by a caller must match the ones it reads.
        return new PlayerPage(PlayerRouteArguments::fromMap(settings.arguments));
    });
    RouteTable::setBuilder(Routes::trailer, [](const RouteSettings &settings) {
        return new VideoTrailerPage(TrailerRouteArguments::fromMap(settings.arguments));
    });
    RouteTable::setBuilder(Routes::offlineDownloads, [](const RouteSettings &) { return new OfflineDownloadsPage; });
    // Continue-watching cards, the history and finished downloads open the
    // player on the root route stack.
    const auto openPlayer = [](const QVariantMap &arguments) {
        // The root is looked up at each call and not captured, because an app restart replaces it
        // together with its navigator. Without a root the request is dropped.
        if (StarterApp *root = StarterApp::current())
            root->navigator()->push(Routes::player, arguments);
    };
    HomeLinks::setPlayerOpener(openPlayer);
    DownloadStatusWidget::setPlayerOpener(openPlayer);
    // The home page is registered twice, here as the shell's home and below under its name; a
    // change of class has to be made in both places.
    ScreensNotifier::setHomeFactory([] { return new NewHomePage; });
    ScreenRegistry::setBuilder(QStringLiteral("NewHomePage"), [](const NavigationTarget &) { return new NewHomePage; });
    ScreenRegistry::setBuilder(QStringLiteral("OnlinePage"), [](const NavigationTarget &) { return new OnlinePage; });
    ScreenRegistry::setBuilder(QStringLiteral("SigninPage"), [](const NavigationTarget &) { return new SigninPage; });
    ScreenRegistry::setBuilder(QStringLiteral("TermsPage"), [](const NavigationTarget &) { return new TermsPage; });
    ScreenRegistry::setBuilder(QStringLiteral("DashboardPage"), [](const NavigationTarget &) { return new DashboardPage; });
    ScreenRegistry::setBuilder(QStringLiteral("TicketsPage"), [](const NavigationTarget &) { return new TicketsPage; });
    ScreenRegistry::setBuilder(QStringLiteral("SinglePage"), [](const NavigationTarget &target) {
        // For a target without an id, value() gives a default-constructed value instead of
        // failing, so the page itself has to cope with an empty id.
        return new SinglePage(target.searchParams.value(QStringLiteral("id")));
    });
    SinglePage::setDownloadSectionFactory(DownloadPage::sectionFactory());
    // The comments need only the title's id, so the record that the title page also passes is
    // ignored.
    SinglePage::setCommentsSectionFactory(
        [](const SingleDataModel &, const QString &titleId) { return new CommentsSection(titleId); });
    // Title tiles everywhere open the title page.
    MovieItemWidget::setTitleOpener([](const QString &id) { HomeLinks::openTitle(id); });
    ScreenRegistry::setBuilder(QStringLiteral("ForgotPage"), [](const NavigationTarget &) { return new ForgotPage; });
    ScreenRegistry::setBuilder(QStringLiteral("ForgotSmsPage"),
                               [](const NavigationTarget &target) { return new ForgotSmsPage(target.title); });
    ScreenRegistry::setDialogOpener(QStringLiteral("NotificationsPage"), [](const NavigationTarget &, QWidget *shell) {
        // Dialogs get an opener instead of a builder, since they are shown over a window and do
        // not become a screen. Without a shell there is nothing to cover, and the request does
        // nothing.
        if (shell)
            NotificationsPage::open(shell);
    });
    ScreenRegistry::setBuilder(QStringLiteral("GlobalSettingsPage"),
                               [](const NavigationTarget &) { return new GlobalSettingsPage; });
    ScreenRegistry::setBuilder(QStringLiteral("CollaborationInSalesPage"),
                               [](const NavigationTarget &) { return new CollaborationInSalesPage; });
    ScreenRegistry::setBuilder(QStringLiteral("SeasonChooserPage"), [](const NavigationTarget &target) {
        // The second argument is true only when the mode is exactly "playLast"; the tour's
        // "choose", or no mode at all, gives false.
        return new SeasonChooserPage(target.searchParams.value(QStringLiteral("id")),
                                     target.searchParams.value(QStringLiteral("mode")) == QLatin1String("playLast"));
    });
    ScreenRegistry::setBuilder(QStringLiteral("SeenPage"), [](const NavigationTarget &) { return new SeenPage; });
    // Unlike the screens, the search panel is built straight into the parent it is given.
    LandingPage::setSearchPanelFactory([](QWidget *parent) { return new SearchPage(parent); });
    ScreenRegistry::setBuilder(ShellRules::Screens::searchResult, [](const NavigationTarget &target) {
        // The switches are copied one by one, so a new filter switch must be added to this list as
        // well or the results page never sees it. The search itself travels separately in
        // searchParams.
        SearchResultFilters filters;
        filters.genreFilter = target.genreFilter;
        filters.dayFilter = target.dayFilter;
        filters.imdbFilter = target.imdbFilter;
        filters.sortButtons = target.sortButtons;
        filters.displayOrder = target.displayOrder;
        filters.typeFilter = target.typeFilter;
        return new SearchResultPage(target.searchParams, target.title, filters);
    });
    ScreenRegistry::setBuilder(ShellRules::Screens::downloads,
                               [](const NavigationTarget &) { return new DownloadStatusWidget; });
    ScreenRegistry::setDialogOpener(ShellRules::Screens::settings, [](const NavigationTarget &, QWidget *shell) {
        if (shell)
            SettingsPage::open(shell);
    });
    ScreenRegistry::setBuilder(ShellRules::Screens::castArchive,
                               [](const NavigationTarget &) { return new CastArchivePage; });
    ScreenRegistry::setBuilder(QStringLiteral("CastDetailsPage"), [](const NavigationTarget &target) {
        return new CastDetailsPage(target.searchParams.value(QStringLiteral("id")));
    });
    // The action selects the chart; the tour passes "250movie", for example.
    ScreenRegistry::setBuilder(ShellRules::Screens::tops,
                               [](const NavigationTarget &target) { return new TopsPage(target.action); });
    ScreenRegistry::setBuilder(QStringLiteral("ProfilePage"), [](const NavigationTarget &target) {
        return new ProfilePage(target.searchParams.value(QStringLiteral("id")));
    });
    ScreenRegistry::setBuilder(ShellRules::Screens::editProfile,
                               [](const NavigationTarget &) { return new EditProfilePage; });
    ScreenRegistry::setBuilder(ShellRules::Screens::myComments,
                               [](const NavigationTarget &) { return new MyCommentsPage; });
    ScreenRegistry::setBuilder(ShellRules::Screens::requests,
                               [](const NavigationTarget &) { return new RequestsPage; });
    ScreenRegistry::setBuilder(ShellRules::Screens::collectionArchive,
                               [](const NavigationTarget &) { return new CollectionArchivePage; });
    ScreenRegistry::setBuilder(ShellRules::Screens::archiveList,
                               [](const NavigationTarget &) { return new ArchiveListPage; });
    ScreenRegistry::setBuilder(ShellRules::Screens::publicCollectionList,
                               [](const NavigationTarget &) { return new PublicCollectionListPage; });
    // Hands over the whole parameter map, so the page picks out the keys it needs itself.
    ScreenRegistry::setBuilder(QStringLiteral("EditMyArchiveListPage"), [](const NavigationTarget &target) {
        return new EditMyArchiveListPage(target.searchParams);
    });
    ScreenRegistry::setBuilder(ShellRules::Screens::privateWatchlist,
                               [](const NavigationTarget &) { return new PrivateWatchlistPage; });
    PlansScreens::registerScreens();
    // Registers only a callback, so no stop is created or run at this point.
    registerTourStops();
}
