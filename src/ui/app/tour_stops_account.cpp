/*
 * Describes account and list screens to the tour as named stops, where each stop pairs an action
 * with a condition that tells whether the screen has reached the wanted state. An action either
 * opens a screen through ScreenRegistry or drives the page already on top. Conditions look the top
 * page up again at every call instead of holding a pointer, so a page that is replaced or not
 * there yet just reads as not ready. The order of the calls matters: several stops work on the
 * page that the stop before them left open.
 */
#include "tour_stops_account.h"

#include "core/shell/shell_rules.h"
#include "ui/shell/screen_registry.h"
#include "ui/pages/collection/archive_list_page.h"
#include "ui/pages/collection/collection_archive_page.h"
#include "ui/pages/collection/edit_my_archive_list_page.h"
#include "ui/pages/collection/new_public_list_page.h"
#include "ui/pages/collection/public_collection_list_page.h"
#include "ui/pages/collection/title_tiles_view.h"
#include "ui/pages/plans/checkout_page.h"
#include "ui/pages/plans/history_section.h"
#include "ui/pages/plans/plans_home_page.h"
#include "ui/pages/plans/plans_section.h"
#include "ui/pages/plans/purchase_history.h"
#include "ui/pages/plans/wallet_page.h"
#include "ui/pages/profile/edit_profile_page.h"
#include "ui/pages/profile/profile_page.h"
#include "ui/pages/requests/requests_page.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/pages/watchlist/private_watchlist_page.h"
#include "ui/tour/tour.h"

#include <QLineEdit>
#include <QPushButton>

#include <QCoro/QCoroTask>

namespace {

// Gives null both when the stack has no screen and when its top screen is of another type, because
// qobject_cast accepts a null pointer. Callers must test the result before using it.
template <typename Page> Page *top() { return qobject_cast<Page *>(tourTopScreen()); }

// Opens a screen by its registry identifier. The parameters travel as the target's search
// parameters, so numeric ids are passed as text, such as id "7" for the profile.
void open(const QString &screen, const QMap<QString, QString> &params = {}) {
    NavigationTarget target;
    target.identifier = screen;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        target.searchParams.insert(it.key(), it.value());
    ScreenRegistry::open(target);
}

// One wallet stop per kind of charge method.
void addWalletMethodStop(Tour &tour, const QString &name, const QString &method) {
    // Expects the wallet to be on top already; the action does nothing otherwise and the condition
    // stays false. Both lambdas capture the method by value, since the caller's string is a
    // temporary that is gone once this function returns.
    tour.add({name,
              [method] {
                  if (auto *wallet = top<WalletPage>())
                      wallet->selectMethod(method);
              },
              [method] {
                  auto *wallet = top<WalletPage>();
                  return wallet && wallet->selectedMethod() == method;
              },
              5000, 1200});
}

} // namespace

void addAccountTourStops(Tour &tour) {
    tour.add({QStringLiteral("profile"), [] { open(QStringLiteral("ProfilePage"), {{QStringLiteral("id"), QStringLiteral("7")}}); },
              [] {
                  // The page switching to its Profile view is not enough, as the open tab may
                  // still show its spinner. Any other tab body counts as ready.
                  auto *profile = top<ProfilePage>();
                  return profile && profile->view() == ProfilePage::View::Profile &&
                         profile->tabBody() != ProfilePage::TabBody::Spinner;
              },
              10000, 2000});
    tour.add({QStringLiteral("profile-editor"), [] { open(ShellRules::Screens::editProfile); },
              [] {
                  auto *editor = top<EditProfilePage>();
                  return editor && editor->view() == EditProfilePage::View::Form;
              },
              10000, 1200});
    tour.add({QStringLiteral("title-requests"), [] { open(ShellRules::Screens::requests); },
              [] {
                  // Two parts have to settle independently: the table must have rows and the form
                  // must have left its waiting state.
                  auto *requests = top<RequestsPage>();
                  return requests && requests->table() == RequestsPage::Table::Rows &&
                         requests->form() != RequestsPage::Form::Waiting;
              },
              10000, 1200});
    tour.add({QStringLiteral("plans"), [] { open(ShellRules::Screens::plansHome); },
              [] {
                  auto *plans = top<PlansHomePage>();
                  return plans && plans->section()->content() == PlansSection::Content::Plans;
              },
              10000, 1200});
    // The checkout of the three-month plan, then with the stand-in's
    // half-price code applied.
    tour.add({QStringLiteral("checkout"),
              [] { open(ShellRules::Screens::checkout, {{QStringLiteral("id"), QStringLiteral("3")}}); },
              [] { return top<CheckoutPage>() != nullptr; }, 10000, 800});
    // Works on the checkout page opened by the stop before it, so the two must stay next to each
    // other in this order.
    tour.add({QStringLiteral("checkout-discount"),
              [] {
                  if (auto *checkout = top<CheckoutPage>()) {
                      // checkDiscount takes no argument, so the code has to be in the field before
                      // it is called.
                      checkout->codeField()->setText(QStringLiteral("HALF"));
                      checkout->checkDiscount();
                  }
              },
              [] {
                  auto *checkout = top<CheckoutPage>();
                  // Reads the page's state rather than the field's text, which already holds the
                  // code before any discount is applied.
                  return checkout && checkout->state().discountApplied();
              },
              10000, 1200});
    tour.add({QStringLiteral("wallet"), [] { open(ShellRules::Screens::wallet); },
              [] {
                  // Waiting for the methods here matters to the three stops that follow, which
                  // choose a method on this same page without opening the wallet again.
                  auto *wallet = top<WalletPage>();
                  return wallet && wallet->content() == WalletPage::Content::Methods;
              },
              10000, 1200});
    addWalletMethodStop(tour, QStringLiteral("wallet-payeer"), QStringLiteral("payeer"));
    addWalletMethodStop(tour, QStringLiteral("wallet-create-address"), QStringLiteral("usdt"));
    addWalletMethodStop(tour, QStringLiteral("wallet-address-qr"), QStringLiteral("trx"));
    tour.add({QStringLiteral("purchase-history"), [] { open(ShellRules::Screens::purchaseHistory); },
              [] {
                  // Only the subscriptions section is waited for; the stop does not look at the
                  // rest of the history page.
                  auto *history = top<PurchaseHistory>();
                  return history && history->subscriptions()->content() == HistorySection::Content::Rows;
              },
              10000, 1200});
}

// The stops from "my-lists" to "list-editor-search" form a chain: the list page provides the
// button that opens the dialog, the editor's stop closes that dialog, and the search runs in the
// editor left open. Moving one of them breaks those after it.
void addListTourStops(Tour &tour) {
    tour.add({QStringLiteral("collections"), [] { open(ShellRules::Screens::collectionArchive); },
              [] {
                  auto *page = top<CollectionArchivePage>();
                  return page && page->content() == CollectionArchivePage::Content::Cards;
              },
              10000, 2000});
    tour.add({QStringLiteral("public-lists"), [] { open(ShellRules::Screens::archiveList); },
              [] {
                  auto *page = top<ArchiveListPage>();
                  return page && page->content() == ArchiveListPage::Content::Cards;
              },
              10000, 2000});
    tour.add({QStringLiteral("my-lists"), [] { open(ShellRules::Screens::publicCollectionList); },
              [] {
                  auto *page = top<PublicCollectionListPage>();
                  return page && page->content() == PublicCollectionListPage::Content::Cards;
              },
              10000, 2000});
    tour.add({QStringLiteral("list-dialog"),
              [] {
                  // The dialog is reached through the page's own button, so this stop exercises
                  // the click handler too.
                  if (auto *page = top<PublicCollectionListPage>())
                      page->newListButton()->click();
              },
              [] {
                  // The dialog is not looked for as the top screen but among the descendants of
                  // the window that holds the screen. findChild also returns hidden widgets, hence
                  // the separate visibility test.
                  QWidget *screen = tourTopScreen();
                  auto *dialog = screen ? screen->window()->findChild<NewPublicListPage *>() : nullptr;
                  return dialog && dialog->isVisible();
              },
              5000, 800});
    tour.add({QStringLiteral("list-editor"),
              [] {
                  // Closes the dialog left by the previous stop before the editor opens, so that
                  // it does not stay over the new screen. With no top screen or no dialog this
                  // step is skipped and the editor is still opened.
                  QWidget *screen = tourTopScreen();
                  if (auto *dialog = screen ? screen->window()->findChild<NewPublicListPage *>() : nullptr)
                      dialog->close();
                  open(QStringLiteral("EditMyArchiveListPage"), {{QStringLiteral("list_id"), QStringLiteral("502")}});
              },
              [] {
                  auto *editor = top<EditMyArchiveListPage>();
                  return editor && editor->listView()->content() == TitleTilesView::Content::Tiles;
              },
              10000, 2000});
    tour.add({QStringLiteral("list-editor-search"),
              [] {
                  if (auto *editor = top<EditMyArchiveListPage>()) {
                      // As with the discount code, search takes no argument and the text must be
                      // set first.
                      editor->searchField()->setText(QStringLiteral("the"));
                      editor->search();
                  }
              },
              [] {
                  auto *editor = top<EditMyArchiveListPage>();
                  // Checks the results view, not the list view: the list view already had its
                  // tiles at the end of the previous stop, so testing it would succeed before the
                  // search had answered.
                  return editor && editor->resultsView()->content() == TitleTilesView::Content::Tiles;
              },
              10000, 2000});
    tour.add({QStringLiteral("watchlist"), [] { open(ShellRules::Screens::privateWatchlist); },
              [] {
                  auto *page = top<PrivateWatchlistPage>();
                  return page && page->content() == PrivateWatchlistPage::Content::Tiles;
              },
              10000, 2000});
}
