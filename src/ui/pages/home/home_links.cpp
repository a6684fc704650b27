/*
 * Routes the home page's navigation through one replaceable set of callbacks. Each open function
 * looks up its callback in the shared set and calls it if present; the defaults build a
 * NavigationTarget or pass a screen name to ScreenRegistry. A setter changes the link for every
 * later call until reset() restores the defaults.
 */
#include "ui/pages/home/home_links.h"

#include "ui/shell/screen_registry.h"

namespace {
struct Links {
    HomeLinks::TitleOpener title;
    HomeLinks::SearchOpener search;
    HomeLinks::HistoryOpener history;
    HomeLinks::PlayerOpener player;
};

// The player link is left empty here, so hasPlayer() is false and openPlayer() does nothing until
// setPlayerOpener() supplies one.
Links defaults() {
    Links links;
    links.title = [](const QString &id) {
        NavigationTarget target;
        target.identifier = QStringLiteral("SinglePage");
        target.searchParams.insert(QStringLiteral("id"), id);
        ScreenRegistry::open(target);
    };
    links.search = [](const SearchOpening &opening) {
        NavigationTarget target;
        target.identifier = QStringLiteral("SearchResultPage");
        target.searchParams = opening.params;
        target.title = opening.title;
        target.genreFilter = opening.genreFilter;
        target.imdbFilter = opening.imdbFilter;
        target.displayOrder = opening.displayOrder;
        target.sortButtons = opening.sortButtons;
        ScreenRegistry::open(target);
    };
    links.history = [] { ScreenRegistry::open(QStringLiteral("SeenPage")); };
    return links;
}

Links &links() {
    // Built on the first call and then shared by all the functions below.
    static Links instance = defaults();
    return instance;
}
} // namespace

void HomeLinks::openTitle(const QString &id) {
    // Calling an empty std::function throws, so a link that was set to empty is skipped.
    if (links().title)
        links().title(id);
}
void HomeLinks::openSearch(const SearchOpening &opening) {
    if (links().search)
        links().search(opening);
}
void HomeLinks::openWatchHistory() {
    if (links().history)
        links().history();
}
bool HomeLinks::hasPlayer() { return bool(links().player); }
void HomeLinks::openPlayer(const QVariantMap &arguments) {
    if (links().player)
        links().player(arguments);
}
void HomeLinks::setTitleOpener(TitleOpener opener) { links().title = std::move(opener); }
void HomeLinks::setSearchOpener(SearchOpener opener) { links().search = std::move(opener); }
void HomeLinks::setHistoryOpener(HistoryOpener opener) { links().history = std::move(opener); }
void HomeLinks::setPlayerOpener(PlayerOpener opener) { links().player = std::move(opener); }
void HomeLinks::reset() { links() = defaults(); }
