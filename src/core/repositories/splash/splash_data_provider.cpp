/*
 * Loads the start-up content behind one shared query and drops the kept result when the account
 * changes.
 */
#include "splash_data_provider.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

namespace {
QCoro::Task<SplashDataModel> fetchSplash() {
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data = co_await api.getHTTP(QString::fromLatin1(EndPoints::splash));
    // Thrown rather than answered with an empty record, so the query holds a failure and
    // SplashFlow::getHomeContent() can catch it and try again.
    if (!data.is_object())
        throw QueryFailure(QStringLiteral("Failed to load the start-up content"));
    co_return SplashDataModel::fromJson(data);
}
} // namespace

SplashDataProvider::SplashDataProvider(StateContainer &container) : query(&fetchSplash) {
    container.registerAccountState(AccountStateOrder::startUpRecord, [this] { query.invalidate(); });
}

Query<SplashDataModel> &splashDataProvider() { return StateContainer::instance().obtain<SplashDataProvider>().query; }
