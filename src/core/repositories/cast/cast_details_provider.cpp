/*
 * Looks up one person by id through a family of queries, posting the id as JSON text and parsing
 * the answer into a record. A caller may supply another fetcher in place of the service.
 */
#include "core/repositories/cast/cast_details_provider.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

QCoro::Task<CastDetailsDataModel> CastDetailsProvider::fetchFromService(QString id) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["id"] = id.toStdString();
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data =
        co_await api.postHTTP(QString::fromLatin1(EndPoints::people), std::move(body));
    // No exception is thrown here, so the query completes with a record whose fields are all
    // unset.
    if (!data.is_object())
        co_return CastDetailsDataModel();
    co_return CastDetailsDataModel::fromJson(data);
}

CastDetailsProvider::CastDetailsProvider(Fetcher fetcher)
    : _family(fetcher ? std::move(fetcher) : Fetcher(&CastDetailsProvider::fetchFromService),
              QueryOptions{.autoDispose = true}) {}

CastDetailsProvider &castDetailsProvider() {
    return StateContainer::instance().obtain<CastDetailsProvider>();
}
