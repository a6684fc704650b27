#pragma once

#include "core/models/splash_data_model.h"
#include "core/shell/navigation_target.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The landing shell's decisions, apart from its widgets.
namespace ShellRules {

// Identifiers (class names) of the screens the shell opens.
namespace Screens {
inline const QString home = QStringLiteral("NewHomePage");
inline const QString online = QStringLiteral("OnlinePage");
inline const QString plansHome = QStringLiteral("PlansHomePage");
inline const QString signin = QStringLiteral("SigninPage");
inline const QString terms = QStringLiteral("TermsPage");
inline const QString notifications = QStringLiteral("NotificationsPage");
inline const QString settings = QStringLiteral("SettingsPage");
inline const QString downloads = QStringLiteral("DownloadStatusWidget");
inline const QString dashboard = QStringLiteral("DashboardPage");
inline const QString wallet = QStringLiteral("WalletPage");
inline const QString plans = QStringLiteral("PlansPage");
inline const QString purchaseHistory = QStringLiteral("PurchaseHistory");
inline const QString collaboration = QStringLiteral("CollaborationInSalesPage");
inline const QString globalSettings = QStringLiteral("GlobalSettingsPage");
inline const QString requests = QStringLiteral("RequestsPage");
inline const QString publicCollectionList = QStringLiteral("PublicCollectionListPage");
inline const QString editProfile = QStringLiteral("EditProfilePage");
inline const QString searchResult = QStringLiteral("SearchResultPage");
inline const QString collectionArchive = QStringLiteral("CollectionArchivePage");
inline const QString archiveList = QStringLiteral("ArchiveListPage");
inline const QString castArchive = QStringLiteral("CastArchivePage");
inline const QString tops = QStringLiteral("TopsPage");
inline const QString checkout = QStringLiteral("CheckoutPage");
inline const QString privateWatchlist = QStringLiteral("PrivateWatchlistPage");
inline const QString myComments = QStringLiteral("MyCommentsPage");
inline const QString chat = QStringLiteral("ChatPage");
} // namespace Screens

// The option map of a menu entry: its present fields under their JSON keys.
QMap<QString, QString> menuOption(const MenuItem &item);

// Which screen a category or search option opens, with what.
NavigationTarget navigateBasedOnOption(const QMap<QString, QString> &option);

// A genre of the categories panel: tab 1 lists movie genres, tab 2 series genres.
NavigationTarget genreTarget(const Genre &genre, int tab);

// The screens on whose top the account menu replaces the main menu.
const QStringList &accountScreens();

enum class Menu { Main, Account };
// The account menu only when an account screen is on top and a user is known
// to be signed in; the main menu also while the token query loads or failed.
Menu menuFor(const QString &topIdentifier, std::optional<bool> signedIn);

// Items of both menus that can be the current one.
enum class MenuEntry {
    Home,
    Online,
    PlansHome,
    Dashboard,
    Wallet,
    Plans,
    PurchaseHistory,
    Collaboration,
    GlobalSettings,
    Requests,
    PublicCollectionList,
    EditProfile,
};
// The screen an entry opens.
QString entryScreen(MenuEntry entry);
// Whether the entry is highlighted with `topIdentifier` on top.
bool isCurrent(MenuEntry entry, const QString &topIdentifier);

// The count badge: nothing for 0 (or less), the number up to 99, "99+" from 100.
QString badgeText(qint64 count);

// Only web addresses (http or https with a host) are handed to the browser.
bool isWebAddress(const QString &address);

// "کیف پول" balance line: the balance as toman ("0" when absent) and "  تومان".
QString walletText(const std::optional<QString> &wallet);

} // namespace ShellRules
