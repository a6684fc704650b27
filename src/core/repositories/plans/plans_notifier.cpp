/*
 * Builds the plans list on demand: the family's factory pairs the list settings and the "action"
 * filter with a page fetcher, whose answers go through the parser here. The parser splits an
 * answer in two, the plans as the page's items and everything else as its totals.
 */
#include "core/repositories/plans/plans_notifier.h"

#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

namespace {

ListPage<PlansDataModel::Plan, PlansDataModel> parsePlansPage(const nlohmann::ordered_json &data) {
    PlansDataModel model = PlansDataModel::fromJson(data);
    ListPage<PlansDataModel::Plan, PlansDataModel> page;
    // The plans must be copied out before the list is cleared and the model is moved into the
    // totals.
    page.items.assign(model.list.begin(), model.list.end());
    model.list.clear(); // the items live in the list itself
    page.totals = std::move(model);
    return page;
}

} // namespace

ListConfig PlansNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("subscription_plans");
    config.pageSize = pageSize;
    config.merge = MergeRule::ReplaceAtFirstPage;
    config.end = EndRule::OnePageOnly;
    config.overlay = OverlayRule::Show;
    return config;
}

// The fetcher is captured by value because the factory outlives this constructor call. An empty
// one selects the API fetcher.
PlansNotifier::PlansNotifier(PlansList::PageFetcher fetcher)
    : _family([fetcher](const QString &action) {
          return std::make_unique<PlansList>(
              listConfig(), QueryParams{{QStringLiteral("action"), action}},
              fetcher ? fetcher
                      : apiPageFetcher<PlansDataModel::Plan, PlansDataModel>(
                            QString::fromLatin1(EndPoints::subscriptionPlans), QStringLiteral("Failed to load plans"),
                            &parsePlansPage));
      }) {}

PlansNotifier &plansNotifierProvider() { return StateContainer::instance().obtain<PlansNotifier>(); }
