#pragma once

#include "core/repositories/plans/plans_data_model.h"
#include "core/state/list_family.h"

// The plans with the rest of their answer (gateways, gateway address, banners)
// as the list's totals.
using PlansList = ListController<PlansDataModel::Plan, PlansDataModel>;

// The subscription plans, app-wide: one page ("page" "1", "per_page" "25")
// asked for once, when first used, with the busy overlay.
class PlansNotifier {
public:
    static constexpr int pageSize = 25;
    static ListConfig listConfig();
    // With no fetcher, the page comes from the service.
    explicit PlansNotifier(PlansList::PageFetcher fetcher = {});

    // The list for the (always empty) filter text.
    PlansList &obtain() { return _family.obtain(QString()); }
    void invalidate() { _family.invalidate(QString()); }

private:
    ListFamily<QString, PlansDataModel::Plan, PlansDataModel> _family;
};

PlansNotifier &plansNotifierProvider();
