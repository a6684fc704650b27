#include "page_registry.h"

#include "starter_app.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/pages/error/no_internet_page.h"
#include "ui/pages/home/new_home_page.h"
#include "ui/pages/home/online_page.h"
#include "ui/pages/landing/landing_page.h"
#include "ui/pages/splash/splash_page.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"
#include "ui/shell/shell_state.h"
#include "ui/tour/tour.h"

namespace {

RouteNavigator *rootNavigator() {
    StarterApp *root = StarterApp::current();
    return root ? root->navigator() : nullptr;
}

void registerTourStops() {
    Tour::registerStops([](Tour &tour) {
        tour.add({QStringLiteral("splash"), nullptr, [] { return rootNavigator() != nullptr; }, 15000, 0});
        // Wherever the start-up leads: the landing shell, or the
        // connection-failure screen when the service cannot be reached.
        tour.add({QStringLiteral("after-start-up"), nullptr, [] {
                      RouteNavigator *navigator = rootNavigator();
                      return navigator && navigator->currentName() != Routes::splash;
                  }, 60000});
        // The landing shell with its menu collapsed, then its categories panel.
        auto onLanding = [] {
            RouteNavigator *navigator = rootNavigator();
            return navigator && navigator->currentName() == Routes::landingPage;
        };
        tour.add({QStringLiteral("landing-collapsed"), [] { openingMenuProvider().set(false); }, onLanding, 5000});
        tour.add({QStringLiteral("landing-categories"),
                  [] {
                      openingMenuProvider().set(true);
                      showCategoriesWidgetProvider().set(true);
                  },
                  onLanding, 5000});
        tour.add({QStringLiteral("landing-expanded"), [] { showCategoriesWidgetProvider().set(false); }, onLanding,
                  5000});
        // The home page with its rows, then the watch-online page.
        auto topScreen = [] {
            const auto &screens = screensProvider().screens();
            return screens.isEmpty() ? nullptr : screens.last().widget.data();
        };
        tour.add({QStringLiteral("home"), [] { screensProvider().clearAllAndGoToHome(); },
                  [topScreen] {
                      auto *home = qobject_cast<NewHomePage *>(topScreen());
                      return home && home->scrollArea() != nullptr;
                  },
                  15000, 2500});
        tour.add({QStringLiteral("online"),
                  [] { screensProvider().addScreen(QStringLiteral("OnlinePage"), [] { return new OnlinePage; }); },
                  [topScreen] {
                      auto *online = qobject_cast<OnlinePage *>(topScreen());
                      return online && online->finishedRows() == 5;
                  },
                  15000, 2500});
        tour.add({QStringLiteral("no-internet"),
                  [] {
                      if (RouteNavigator *navigator = rootNavigator())
                          navigator->pushReplacement(Routes::noInternet);
                  },
                  [] {
                      RouteNavigator *navigator = rootNavigator();
                      return navigator && navigator->currentName() == Routes::noInternet;
                  }});
    });
}

} // namespace

void registerPages() {
    RouteTable::setFallback([](const RouteSettings &) { return new NoInternetPage; });
    RouteTable::setBuilder(Routes::splash, [](const RouteSettings &) { return new SplashPage; });
    RouteTable::setBuilder(Routes::landingPage, [](const RouteSettings &) { return new LandingPage; });
    ScreensNotifier::setHomeFactory([] { return new NewHomePage; });
    ScreenRegistry::setBuilder(QStringLiteral("NewHomePage"), [](const NavigationTarget &) { return new NewHomePage; });
    ScreenRegistry::setBuilder(QStringLiteral("OnlinePage"), [](const NavigationTarget &) { return new OnlinePage; });
    registerTourStops();
}
