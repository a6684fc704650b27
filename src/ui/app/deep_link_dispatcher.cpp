/*
 * Takes one link at a time from text to an open page. dispatch stores it in _pending, and _tryNow
 * either hands it to _act or leaves it there and connects to the signals that will call _tryNow
 * again. Home links finish at once; the others run as a coroutine that reads the title record,
 * opens the title page and, for play links, goes through the conditions for the player. _serial
 * marks the newest link, so a coroutine that resumes for an older one ends without emitting
 * handled.
 */
#include "deep_link_dispatcher.h"

#include "core/home/resume_decision.h"
#include "core/repositories/single/single_data_provider.h"
#include "core/store/jwt_token_helper.h"
#include "starter_app.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/landing/landing_page.h"
#include "ui/pages/seasons/season_chooser_rules.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"

#include <QDebug>
#include <utility>

namespace {

// Looked up afresh for each attempt, because a restart replaces the root view; null while there is
// none.
RouteNavigator *latestRootNavigator() {
    StarterApp *root = StarterApp::current();
    return root ? root->navigator() : nullptr;
}

const char *kindName(DeepLink::Kind kind) {
    switch (kind) {
    case DeepLink::Kind::Title:
        return "title";
    case DeepLink::Kind::Play:
        return "play";
    case DeepLink::Kind::Home:
        break;
    }
    return "home";
}

} // namespace

QString DeepLinkDispatcher::subscriptionMessage() { return ResumeDecision::subscriptionMessage(); }

DeepLinkDispatcher::DeepLinkDispatcher(NavigatorSource navigators, QObject *parent)
    : QObject(parent), _navigators(navigators ? std::move(navigators) : NavigatorSource(&latestRootNavigator)) {}

DeepLinkDispatcher::~DeepLinkDispatcher() = default;

void DeepLinkDispatcher::dispatch(const QString &text) {
    if (text.isEmpty())
        return;
    dispatch(DeepLink::parse(text));
}

void DeepLinkDispatcher::dispatch(const DeepLink &link) {
    if (link.kind == DeepLink::Kind::Home)
        qInfo().noquote() << "Link leads to the home page:" << link.reason;
    else
        qInfo().noquote() << "Link to" << kindName(link.kind) << link.titleId;
    // A newer link wins over one whose title record is still being read.
    ++_serial;
    // Replaces a link that is still waiting, so only the newest one is acted on.
    _pending = link;
    _tryNow();
}

void DeepLinkDispatcher::_tryNow() {
    if (!_pending)
        return;
    RouteNavigator *navigator = _navigators();
    if (!navigator) {
        qWarning("A link arrived before the root view exists; it waits");
        return;
    }
    if (!navigator->names().contains(Routes::landingPage)) {
        // Still starting up (or on the connection-failure screen): act once
        // the landing shell is reached.
        _waitFor(navigator);
        return;
    }
    // A player over the landing shell makes way for what the link opens.
    while (navigator->currentName() != Routes::landingPage && navigator->pop()) {
    }
    if (auto *landing = qobject_cast<LandingPage *>(navigator->currentScreen()); landing && !landing->isReady()) {
        // Its stack starts over at home with its first frame; wait for that.
        _waitFor(navigator);
        // Repeated attempts on the same landing page keep the one ready connection; a new page
        // replaces it, so ready doesn't call _tryNow twice.
        if (_watchedLanding != landing) {
            disconnect(_readyConnection);
            _watchedLanding = landing;
            _readyConnection = connect(landing, &LandingPage::ready, this, &DeepLinkDispatcher::_tryNow);
        }
        return;
    }
    // The waiting is over: dropping the connections keeps later route changes from calling
    // _tryNow, and clearing the watched pointers lets the next link connect anew.
    disconnect(_routeConnection);
    disconnect(_goneConnection);
    disconnect(_readyConnection);
    _watched = nullptr;
    _watchedLanding = nullptr;
    // _pending is emptied before acting, so hasPending is already false while the link is carried
    // out.
    const DeepLink link = *std::exchange(_pending, std::nullopt);
    _act(navigator, link);
}

void DeepLinkDispatcher::_waitFor(RouteNavigator *navigator) {
    // Already following this navigator, so a second pair of connections would only repeat the
    // calls.
    if (_watched == navigator)
        return;
    disconnect(_routeConnection);
    disconnect(_goneConnection);
    _watched = navigator;
    _routeConnection = connect(navigator, &RouteNavigator::routeChanged, this, [this](const QString &name) {
        if (name == Routes::landingPage)
            _tryNow();
    });
    // An app restart replaces the root view and its route stack: follow the
    // new one, once the event loop has finished with the old.
    _goneConnection = connect(navigator, &QObject::destroyed, this, [this] {
        _watched = nullptr;
        QMetaObject::invokeMethod(this, &DeepLinkDispatcher::_tryNow, Qt::QueuedConnection);
    });
}

void DeepLinkDispatcher::_act(RouteNavigator *navigator, DeepLink link) {
    if (link.kind == DeepLink::Kind::Home) {
        ScreenRegistry::open(ScreensNotifier::homeIdentifier, nullptr, true);
        _finish(navigator, Outcome::HomeWithMessage, invalidLinkMessage());
        return;
    }
    // The current _serial is passed by value and stays with this link while later dispatches raise
    // the member.
    QCoro::connect(_openFromRecord(navigator, std::move(link), _serial), this, [] {});
}

QCoro::Task<void> DeepLinkDispatcher::_openFromRecord(QPointer<RouteNavigator> navigator, DeepLink link,
                                                       quint64 serial) {
    // The dispatcher can be destroyed while the coroutine is suspended, and this pointer then
    // turns null.
    QPointer<DeepLinkDispatcher> self = this;
    const QString id = link.titleId;
    // Watched while it is read, so the title page that opens next finds the
    // record there instead of asking the service again.
    Query<SingleDataModel> &query = singleDataProvider(id);
    Query<SingleDataModel>::Watch watch = query.watch();
    SingleDataModel record;
    bool readFailed = false;
    try {
        record = co_await query.read();
    } catch (const std::exception &error) {
        qWarning().noquote() << "An error occurred: could not read the title of a link:" << error.what();
        readFailed = true;
    } catch (...) {
        qWarning("An error occurred: could not read the title of a link");
        readFailed = true;
    }
    // self is tested first because _serial is a member. If this link started with serial 1 and
    // another arrived during the read, _serial is 2 and this one stops here.
    if (!self || serial != _serial || !navigator)
        co_return;
    // A record without an id counts as an unknown title; a failed read gets its own message,
    // though both end on the home page.
    if (readFailed || !record.id) {
        ScreenRegistry::open(ScreensNotifier::homeIdentifier, nullptr, true);
        _finish(navigator, Outcome::HomeWithMessage, readFailed ? readFailedMessage() : unknownTitleMessage());
        co_return;
    }

    // Opened before the play conditions are checked, so each refusal below leaves the user on the
    // title page.
    HomeLinks::openTitle(id);
    if (link.kind == DeepLink::Kind::Title) {
        _finish(navigator, Outcome::TitleOpened, QString());
        co_return;
    }

    // Stays false if the token check throws, so a failure there is treated as signed out.
    bool signedIn = false;
    try {
        signedIn = co_await JwtTokenHelper().existJwtToken();
    } catch (...) {
    }
    // The second wait needs the same test, as everything may have changed again.
    if (!self || serial != _serial || !navigator)
        co_return;
    if (!signedIn) {
        _finish(navigator, Outcome::TitleWithMessage, signInMessage());
        co_return;
    }
    // A missing value counts as 0 and refuses playback. Sign-in is checked earlier, so a
    // signed-out user sees that message first.
    if (record.onlineplay.value_or(0) != 1) {
        _finish(navigator, Outcome::TitleWithMessage, noOnlinePlayMessage());
        co_return;
    }
    // The arguments of the title page's own controls: the movie's play
    // button, or the series' "last episode" button.
    QVariantMap arguments;
    if (record.type.value_or(QString()) == QLatin1String("series")) {
        if (const auto last = SeasonChooserRules::lastEpisode(record))
            arguments = SeasonChooserRules::playerArguments(record, id, *last);
    } else if (!record.playOnlineMovies.isEmpty()) {
        arguments = ResumeDecision::moviePlayerArguments(record, id);
    }
    // Empty when a series has no last episode or a movie has no entries to play online; both are
    // reported as a missing subscription.
    if (arguments.isEmpty()) {
        _finish(navigator, Outcome::TitleWithMessage, subscriptionMessage());
        co_return;
    }
    // Without a registered player the link still counts as opened, with no message to the user.
    if (!RouteTable::hasBuilder(Routes::player)) {
        qDebug().noquote() << "The player is not available in this build";
        _finish(navigator, Outcome::TitleOpened, QString());
        co_return;
    }
    navigator->push(Routes::player, arguments);
    _finish(navigator, Outcome::PlayerOpened, QString());
}

void DeepLinkDispatcher::_finish(RouteNavigator *navigator, Outcome outcome, const QString &message) {
    // The message is shown before handled is emitted, so listeners run after the user has been
    // told.
    if (!message.isEmpty())
        SnackMixin::showError(navigator, message);
    if (outcome == Outcome::HomeWithMessage)
        qInfo("Link ended on the home page");
    emit handled(outcome, message);
}

#include "moc_deep_link_dispatcher.cpp"
