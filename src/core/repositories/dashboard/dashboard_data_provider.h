#pragma once

#include "core/models/dashboard_data_model.h"
#include "core/state/query.h"

#include <QCoro/QCoroTask>

class StateContainer;

// The signed-in user's account record, app-wide. It is read by the dashboard,
// the landing shell's user panel and account menu and the profile editor,
// and dropped with the rest of the account data at sign-in and logout.
struct DashboardDataProvider {
    explicit DashboardDataProvider(StateContainer &container);
    Query<DashboardDataModel> query;
};

Query<DashboardDataModel> &dashboardDataProvider();

// Without a stored token it fails with "JWT token does not exist or is
// invalid." and asks nothing; otherwise POSTs "user_info" with an empty body.
// Data other than a JSON object fails with "Invalid response structure".
QCoro::Task<DashboardDataModel> fetchDashboardData();
