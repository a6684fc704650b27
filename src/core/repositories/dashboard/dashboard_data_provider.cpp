/*
 * Loads the signed-in user's account record and holds it in one query kept by the state container.
 * The query runs fetchDashboardData, which leaves the token and structure checks to fetchOrThrow
 * and adds logging, so a failure reaches the query as an exception.
 */
#include "dashboard_data_provider.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

#include <QDebug>

namespace {

QCoro::Task<DashboardDataModel> fetchOrThrow() {
    if (!co_await StateContainer::instance().jwtTokenProvider().read())
        throw QueryFailure(QStringLiteral("JWT token does not exist or is invalid."));
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data =
        co_await api.postHTTP(QString::fromLatin1(EndPoints::userInfo), nlohmann::ordered_json::object());
    if (!data.is_object())
        throw QueryFailure(QStringLiteral("Invalid response structure"));
    co_return DashboardDataModel::fromJson(data);
}

} // namespace

QCoro::Task<DashboardDataModel> fetchDashboardData() {
    try {
        DashboardDataModel record = co_await fetchOrThrow();
        co_return DashboardDataModel(record);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Failed to load the account record: " + QString::fromUtf8(e.what());
        // Rethrows the same exception, so the caller still sees its original type and message
        // after the log line.
        throw;
    }
}

DashboardDataProvider::DashboardDataProvider(StateContainer &container) : query(&fetchDashboardData) {
    // The callback holds this, so the provider must keep its address while the container can still
    // call it.
    container.registerAccountState(AccountStateOrder::dashboard, [this] { query.invalidate(); });
}

Query<DashboardDataModel> &dashboardDataProvider() {
    return StateContainer::instance().obtain<DashboardDataProvider>().query;
}
