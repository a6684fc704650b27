/*
 * Checks navigation, menu and text rules by passing plain values in and comparing what comes back,
 * with no window or event loop involved. A MenuItem becomes an option map through menuOption, and
 * navigateBasedOnOption turns such a map into a NavigationTarget; genreTarget builds a target
 * directly from a genre and a tab number. The other tests pin the menu and entry that belong to a
 * screen, and the limits of badge, address and wallet text.
 */
#include "core/shell/shell_rules.h"

#include <gtest/gtest.h>

using namespace ShellRules;

namespace {

using Params = QMap<QString, QString>;

// Expected target for options that end on the search page: the whole option map is passed on
// unchanged as searchParams. Flags stay at their defaults, so a row states only those it expects
// to be set.
NavigationTarget search(const Params &params, const QString &title) {
    NavigationTarget t;
    t.identifier = Screens::searchResult;
    t.searchParams = params;
    t.title = title;
    return t;
}

TEST(NavigateBasedOnOption, EveryRow) {
    struct Case {
        const char *name;
        Params option;
        NavigationTarget expected;
    };
    const QString anime = QStringLiteral("لیست انیمه ها");
    const QString suggested = QStringLiteral("پیشنهادی");
    const QString series = QStringLiteral("سریالها");
    auto make = [](NavigationTarget t, auto adjust) {
        adjust(t);
        return t;
    };
    const Params collections{{"title", "c"}, {"action", "collections"}};
    const Params publicList{{"action", "publicList"}};
    // Has an action and a type together. The expected row sets only dayFilter and displayOrder, so
    // the action decides and type=series adds no filter of its own.
    const Params seriesDate{{"title", "d"}, {"action", "seriesDate"}, {"type", "series"}};
    const Params cast{{"action", "cast"}};
    const Params top{{"title", "t"}, {"action", "top"}};
    const Params oscar{{"title", "o"}, {"oscar", "1"}, {"type", "movie"}};
    const Params plain{{"title", "p"}, {"cat_id", "7"}};
    const Params animeOpt{{"title", anime}, {"anime", "1"}};
    const Params suggestedOpt{{"title", suggested}, {"cat_id", "2"}};
    const Params seriesOpt{{"title", series}, {"type", "series"}};
    // Has no title, so the expected title is empty, and oscar=0 must give the flags of a plain
    // search, not those of oscar=1.
    const Params oscarZero{{"oscar", "0"}};
    const QList<Case> cases{
        {"collections", collections, make(NavigationTarget{}, [](auto &t) { t.identifier = Screens::collectionArchive; })},
        {"public lists", publicList, make(NavigationTarget{}, [](auto &t) { t.identifier = Screens::archiveList; })},
        {"series by day", seriesDate, make(search(seriesDate, "d"), [](auto &t) {
             t.dayFilter = true;
             t.displayOrder = true;
         })},
        {"cast", cast, make(NavigationTarget{}, [](auto &t) { t.identifier = Screens::castArchive; })},
        {"other action", top, make(NavigationTarget{}, [](auto &t) {
             // An action without a row of its own goes to tops and is passed on as text, so top
             // arrives in t.action while the title t is dropped.
             t.identifier = Screens::tops;
             t.action = "top";
         })},
        {"empty action is still an action", Params{{"action", ""}}, make(NavigationTarget{}, [](auto &t) {
             // The key is present with an empty value, so the choice depends on the key being
             // there and not on its text.
             t.identifier = Screens::tops;
         })},
        {"oscar", oscar, make(search(oscar, "o"), [](auto &t) { t.displayOrder = true; })},
        {"plain search", plain, make(search(plain, "p"), [](auto &t) {
             t.genreFilter = t.imdbFilter = t.displayOrder = true;
         })},
        {"oscar other than 1", oscarZero, make(search(oscarZero, ""), [](auto &t) {
             t.genreFilter = t.imdbFilter = t.displayOrder = true;
         })},
        {"anime list sorts", animeOpt, make(search(animeOpt, anime), [](auto &t) {
             t.genreFilter = t.imdbFilter = t.displayOrder = t.sortButtons = true;
         })},
        {"suggested sorts", suggestedOpt, make(search(suggestedOpt, suggested), [](auto &t) {
             t.genreFilter = t.imdbFilter = t.displayOrder = t.sortButtons = true;
         })},
        {"series filter by type", seriesOpt, make(search(seriesOpt, series), [](auto &t) {
             t.genreFilter = t.imdbFilter = t.displayOrder = t.typeFilter = true;
         })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NavigationTarget got = navigateBasedOnOption(c.option);
        EXPECT_EQ(got.identifier, c.expected.identifier);
        EXPECT_EQ(got.searchParams, c.expected.searchParams);
        EXPECT_EQ(got.title, c.expected.title);
        EXPECT_EQ(got.action, c.expected.action);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(NavigateBasedOnOption, OptionMapHoldsOnlyPresentFields) {
    MenuItem item;
    item.title = QStringLiteral("ترسناک");
    item.catId = QStringLiteral("7");
    // Assigned but null, which is not the same as unassigned: the key must still appear. Comparing
    // it with "" works because Qt treats null and empty strings as equal.
    item.seriesStatus = QString();
    const Params option = menuOption(item);
    EXPECT_EQ(option, (Params{{"title", QStringLiteral("ترسناک")}, {"cat_id", "7"}, {"series_status", ""}}));
}

TEST(GenreTarget, TabsChooseTheKindAndTheGenreIdIsText) {
    Genre genre;
    genre.id = 12;
    genre.name = QStringLiteral("درام");
    const NavigationTarget movie = genreTarget(genre, 1);
    EXPECT_EQ(movie.identifier, Screens::searchResult);
    EXPECT_EQ(movie.searchParams, (Params{{"type", "movie"}, {"genre", "12"}}));
    EXPECT_EQ(movie.title, QStringLiteral("درام"));
    EXPECT_TRUE(movie.imdbFilter && movie.displayOrder);
    EXPECT_FALSE(movie.genreFilter || movie.dayFilter || movie.sortButtons || movie.typeFilter);
    // A default Genre still sends its id, as the text 0, and its missing name gives an empty
    // title.
    const NavigationTarget series = genreTarget(Genre{}, 2);
    EXPECT_EQ(series.searchParams, (Params{{"type", "series"}, {"genre", "0"}}));
    EXPECT_EQ(series.title, QString());
}

TEST(MenuChoice, AccountMenuOnlyOnAccountScreensWhenSignedIn) {
    struct Case {
        QString top;
        // Three states: an unset value, when sign-in is not known, must give the main menu just as
        // false does.
        std::optional<bool> signedIn;
        Menu menu;
    };
    const QList<Case> cases{
        {"SigninPage", false, Menu::Main},
        {"SigninPage", true, Menu::Account},
        {"SigninPage", std::nullopt, Menu::Main}, // token query loading or failed
        {"DashboardPage", true, Menu::Account},
        {"ChatPage", true, Menu::Account},
        {"PurchaseHistory", true, Menu::Account},
        {"NewHomePage", true, Menu::Main},
        {"TicketsPage", true, Menu::Main},
        {"", true, Menu::Main},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.top.toStdString());
        EXPECT_EQ(menuFor(c.top, c.signedIn), c.menu);
    }
    // The table names only four account screens, so this count guards the rest of the set; a
    // screen added or removed there has to be counted here.
    EXPECT_EQ(accountScreens().size(), 14);
}

TEST(MenuChoice, CurrentItem) {
    EXPECT_TRUE(isCurrent(MenuEntry::Home, "NewHomePage"));
    EXPECT_FALSE(isCurrent(MenuEntry::Home, "SinglePage"));
    EXPECT_TRUE(isCurrent(MenuEntry::Online, "OnlinePage"));
    EXPECT_TRUE(isCurrent(MenuEntry::PlansHome, "PlansHomePage"));
    // PlansHomePage and PlansPage share a prefix, so names must be matched whole.
    EXPECT_FALSE(isCurrent(MenuEntry::PlansHome, "PlansPage"));
    EXPECT_TRUE(isCurrent(MenuEntry::Dashboard, "DashboardPage"));
    EXPECT_TRUE(isCurrent(MenuEntry::Dashboard, "SigninPage"));
    EXPECT_TRUE(isCurrent(MenuEntry::Wallet, "WalletPage"));
    EXPECT_TRUE(isCurrent(MenuEntry::Plans, "PlansPage"));
    EXPECT_TRUE(isCurrent(MenuEntry::EditProfile, "EditProfilePage"));
    EXPECT_FALSE(isCurrent(MenuEntry::Wallet, ""));
}

TEST(Badge, Text) {
    // Zero and negative counts give no text; 99 is the last number shown as it is and 100 the
    // first to become 99+.
    EXPECT_EQ(badgeText(0), QString());
    EXPECT_EQ(badgeText(-3), QString());
    EXPECT_EQ(badgeText(1), QStringLiteral("1"));
    EXPECT_EQ(badgeText(99), QStringLiteral("99"));
    EXPECT_EQ(badgeText(100), QStringLiteral("99+"));
    EXPECT_EQ(badgeText(150), QStringLiteral("99+"));
}

TEST(WebAddress, OnlyHttpAndHttpsWithAHost) {
    for (const char *good : {"https://tarnix.example", "http://127.0.0.1:18080/", "HTTPS://t.me/tarnix", " https://x.com/a "})
        EXPECT_TRUE(isWebAddress(QString::fromLatin1(good))) << good;
    // Scheme and host are both needed: a bare https scheme fails for want of a host, and a host
    // behind ftp or smb fails for its scheme.
    for (const char *bad : {"", "file:///etc/passwd", "javascript:alert(1)", "tarnix://open", "https://", "ftp://host/x",
                            "/usr/bin/app", "smb://host/share"})
        EXPECT_FALSE(isWebAddress(QString::fromLatin1(bad))) << bad;
}

TEST(Wallet, BalanceAsToman) {
    // Digits are grouped in threes from the right, 1250000 becoming 1,250,000, with two spaces
    // before the unit; an unset balance reads as 0.
    EXPECT_EQ(walletText(QStringLiteral("1250000")), QStringLiteral("1,250,000  تومان"));
    EXPECT_EQ(walletText(std::nullopt), QStringLiteral("0  تومان"));
    EXPECT_EQ(walletText(QStringLiteral("0")), QStringLiteral("0  تومان"));
}

} // namespace
