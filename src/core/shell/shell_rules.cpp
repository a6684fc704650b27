/*
 * Holds the shell's choices as functions of their arguments, without touching a widget. A menu
 * entry becomes an option map through menuOption, and navigateBasedOnOption turns that map into a
 * NavigationTarget; genres take the shorter way through genreTarget. The other functions choose
 * the menu and its highlighted entry and prepare the badge, the wallet line and the check of
 * browser addresses.
 */
#include "core/shell/shell_rules.h"

#include "core/format/number_format.h"

#include <QUrl>

namespace ShellRules {

namespace {
const QString actionKey = QStringLiteral("action");
const QString titleKey = QStringLiteral("title");

// A missing value adds no key at all, while an empty one is stored. The difference matters for
// "action", whose mere presence decides the path in navigateBasedOnOption.
void put(QMap<QString, QString> &option, const char *key, const std::optional<QString> &value) {
    if (value)
        option.insert(QString::fromLatin1(key), *value);
}

// Leaves every table switch off; each caller turns on those its list needs.
NavigationTarget searchResults(const QMap<QString, QString> &params, const QString &title) {
    NavigationTarget target;
    target.identifier = Screens::searchResult;
    target.searchParams = params;
    target.title = title;
    return target;
}
} // namespace

QMap<QString, QString> menuOption(const MenuItem &item) {
    QMap<QString, QString> option;
    put(option, "title", item.title);
    put(option, "cat_id", item.catId);
    put(option, "type", item.type);
    put(option, "dub", item.dub);
    put(option, "action", item.action);
    put(option, "oscar", item.oscar);
    put(option, "genre", item.genre);
    put(option, "country", item.country);
    put(option, "series_status", item.seriesStatus);
    put(option, "anime", item.anime);
    put(option, "doc", item.doc);
    return option;
}

NavigationTarget navigateBasedOnOption(const QMap<QString, QString> &option) {
    const QString title = option.value(titleKey);
    // Every entry is text, the title and the action included.
    const QMap<QString, QString> &params = option;

    // An action outranks all other keys: with both "action" and "oscar" present, "oscar" has no
    // influence on the choice of screen. An empty action counts as present too.
    if (option.contains(actionKey)) {
        const QString action = option.value(actionKey);
        NavigationTarget target;
        if (action == QLatin1String("collections")) {
            target.identifier = Screens::collectionArchive;
        } else if (action == QLatin1String("publicList")) {
            target.identifier = Screens::archiveList;
        } else if (action == QLatin1String("seriesDate")) {
            // The only action that opens the results table. It assigns the whole target, so the
            // switches must be set after it.
            target = searchResults(params, title);
            target.dayFilter = true;
            target.displayOrder = true;
        } else if (action == QLatin1String("cast")) {
            target.identifier = Screens::castArchive;
        } else {
            // Any action not named above is taken as a chart kind and handed on unchanged, so a
            // new chart needs no change here, but a new action with its own screen needs a branch
            // above.
            target.identifier = Screens::tops;
            target.action = action;
        }
        return target;
    }

    NavigationTarget target = searchResults(params, title);
    target.displayOrder = true;
    // An Oscar list keeps the display order switch set above, but returns before the genre and
    // IMDb filters are turned on.
    if (option.value(QStringLiteral("oscar")) == QLatin1String("1"))
        return target;
    target.genreFilter = true;
    target.imdbFilter = true;
    // The titles are compared letter for letter with the menu's texts. A renamed menu entry
    // silently loses its sort buttons or, on the next line, its type filter.
    target.sortButtons = title == QStringLiteral("لیست انیمه ها") || title == QStringLiteral("پیشنهادی");
    target.typeFilter = title == QStringLiteral("سریالها");
    return target;
}

NavigationTarget genreTarget(const Genre &genre, int tab) {
    QMap<QString, QString> params;
    // Every tab other than 2 lists movies.
    params.insert(QStringLiteral("type"), tab == 2 ? QStringLiteral("series") : QStringLiteral("movie"));
    // A genre without an id is sent as "0".
    params.insert(QStringLiteral("genre"), QString::number(genre.id.value_or(0)));
    NavigationTarget target = searchResults(params, genre.name.value_or(QString()));
    // The genre filter stays off, as the genre is already fixed in the parameters.
    target.imdbFilter = true;
    target.displayOrder = true;
    return target;
}

// A screen missing from this list shows the main menu even to a signed-in user. Checkout, sign-in
// and chat are here although no MenuEntry opens them.
const QStringList &accountScreens() {
    static const QStringList screens{
        Screens::dashboard,       Screens::checkout,  Screens::signin,        Screens::globalSettings,
        Screens::plans,           Screens::requests,    Screens::editProfile,   Screens::publicCollectionList,
        Screens::privateWatchlist, Screens::purchaseHistory, Screens::wallet, Screens::myComments,
        Screens::collaboration,   Screens::chat,
    };
    return screens;
}

// An unknown sign-in state counts as signed out, so the account menu needs a definite true.
Menu menuFor(const QString &topIdentifier, std::optional<bool> signedIn) {
    return signedIn.value_or(false) && accountScreens().contains(topIdentifier) ? Menu::Account : Menu::Main;
}

QString entryScreen(MenuEntry entry) {
    switch (entry) {
    case MenuEntry::Home: return Screens::home;
    case MenuEntry::Online: return Screens::online;
    case MenuEntry::PlansHome: return Screens::plansHome;
    case MenuEntry::Dashboard: return Screens::dashboard;
    case MenuEntry::Wallet: return Screens::wallet;
    case MenuEntry::Plans: return Screens::plans;
    case MenuEntry::PurchaseHistory: return Screens::purchaseHistory;
    case MenuEntry::Collaboration: return Screens::collaboration;
    case MenuEntry::GlobalSettings: return Screens::globalSettings;
    case MenuEntry::Requests: return Screens::requests;
    case MenuEntry::PublicCollectionList: return Screens::publicCollectionList;
    case MenuEntry::EditProfile: return Screens::editProfile;
    }
    // Reached only by a value outside the enumeration; the empty result means no screen.
    return {};
}

bool isCurrent(MenuEntry entry, const QString &topIdentifier) {
    // The sign-in screen turns into the dashboard, so it counts as the dashboard.
    if (entry == MenuEntry::Dashboard && topIdentifier == Screens::signin)
        return true;
    // An empty top never highlights an entry, not even one for which entryScreen returns an empty
    // name.
    return !topIdentifier.isEmpty() && entryScreen(entry) == topIdentifier;
}

QString badgeText(qint64 count) {
    if (count <= 0)
        return {};
    if (count >= 100)
        return QStringLiteral("99+");
    return QString::number(count);
}

// Trims only its own copy, so an address with spaces around it can pass while the caller still
// holds the untrimmed text.
bool isWebAddress(const QString &address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    // The host test refuses relative addresses and forms such as mailto, which name no host.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString walletText(const std::optional<QString> &wallet) {
    const QString text = wallet.value_or(QString()).trimmed();
    bool ok = false;
    // ok stays false for text that is no whole number or does not fit 64 bits.
    const qint64 amount = text.toLongLong(&ok);
    QString shown;
    // Empty text must be tested first: it also fails the conversion and would otherwise leave the
    // unit without a number. Of the rest, "000" gives "0", "25000" goes through formatToman, and
    // "12.5" is shown as it came.
    if (text.isEmpty())
        shown = QStringLiteral("0");
    else if (ok)
        shown = amount == 0 ? QStringLiteral("0") : formatToman(amount);
    else
        shown = text;
    return shown + QStringLiteral("  تومان");
}

} // namespace ShellRules
