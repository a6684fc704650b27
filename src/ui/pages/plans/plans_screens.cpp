#include "ui/pages/plans/plans_screens.h"

#include "core/repositories/dashboard/dashboard_data_provider.h"
#include "core/repositories/plans/plans_notifier.h"
#include "core/shell/shell_rules.h"
#include "ui/pages/plans/checkout_page.h"
#include "ui/pages/plans/plans_home_page.h"
#include "ui/pages/plans/plans_page.h"
#include "ui/pages/plans/purchase_history.h"
#include "ui/pages/plans/wallet_page.h"
#include "ui/shell/screen_registry.h"

namespace PlansScreens {

void registerScreens() {
    using namespace ShellRules;
    ScreenRegistry::setBuilder(Screens::plansHome, [](const NavigationTarget &) { return new PlansHomePage; });
    ScreenRegistry::setBuilder(Screens::plans, [](const NavigationTarget &) { return new PlansPage; });
    ScreenRegistry::setBuilder(Screens::purchaseHistory, [](const NavigationTarget &) { return new PurchaseHistory; });
    // The balance comes with the target ("wallet") or from the account record the shell shows.
    ScreenRegistry::setBuilder(Screens::wallet, [](const NavigationTarget &target) {
        QString wallet = target.searchParams.value(QStringLiteral("wallet"));
        if (!target.searchParams.contains(QStringLiteral("wallet"))) {
            const Query<DashboardDataModel> &account = dashboardDataProvider();
            if (account.value())
                wallet = account.value()->wallet.value_or(QString());
        }
        return new WalletPage(wallet);
    });
    // Plan cards push the checkout with their plan; by name it takes the plan
    // "id" from the loaded plans (the first one without an id).
    ScreenRegistry::setBuilder(Screens::checkout, [](const NavigationTarget &target) -> QWidget * {
        const PlansList &list = plansNotifierProvider().obtain();
        const PlansDataModel &extras = list.record().totals;
        const QString id = target.searchParams.value(QStringLiteral("id"));
        for (const auto &plan : list.items()) {
            if (id.isEmpty() || plan.id == id)
                return new CheckoutPage(plan, extras.gateways, extras.domainAppGateway.value_or(QString()),
                                        extras.vipPageMessageAfterSelectPlan.value_or(QString()));
        }
        return new PlansHomePage;
    });
}

} // namespace PlansScreens
