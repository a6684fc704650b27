/*
 * Fetches title records and shares them through one app-wide query family keyed by title id, with
 * a one-off read for callers that do not stay to watch.
 */
#include "single_data_provider.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

QCoro::Task<SingleDataModel> fetchSingleData(QString id) {
    ApiBaseCore api = co_await ApiBaseCore::create();
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["id"] = id.toStdString();
    const nlohmann::ordered_json data = co_await api.postHTTP(QString::fromLatin1(EndPoints::single), body);
    if (!data.is_object())
        co_return SingleDataModel();
    co_return SingleDataModel::fromJson(data);
}

SingleDataProvider::SingleDataProvider() : family(&fetchSingleData, QueryOptions{.autoDispose = true}) {}

QueryFamily<QString, SingleDataModel> &singleDataProvider() {
    return StateContainer::instance().obtain<SingleDataProvider>().family;
}

Query<SingleDataModel> &singleDataProvider(const QString &id) {
    return singleDataProvider().get(id);
}

QCoro::Task<SingleDataModel> readSingleData(QString id) {
    // The watch comes before the read because the family disposes of unwatched queries; without it
    // the query could vanish while the read is suspended.
    Query<SingleDataModel>::Watch watch = singleDataProvider(id).watch();
    Query<SingleDataModel> &query = singleDataProvider(id);
    // Copied out before the release, after which `query` may refer to a query already dropped.
    SingleDataModel record = co_await query.read();
    watch.release();
    co_return SingleDataModel(record);
}
