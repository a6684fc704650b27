/*
 * Serves the search filter options through one query shared across the app. read resets a failed
 * query before awaiting it, and the query uses the fetcher given at construction or else
 * fetchFromService.
 */
#include "core/repositories/search/filter_categories_provider.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

FilterCategoriesProvider::FilterCategoriesProvider(Fetcher fetcher)
    : _query(fetcher ? std::move(fetcher) : Fetcher(&FilterCategoriesProvider::fetchFromService)) {}

QCoro::Task<FilterCategoryDataModel> FilterCategoriesProvider::read() {
    // Other states are left alone, so options already loaded or still on their way are not thrown
    // out.
    if (_query.state() == LoadState::Failed)
        _query.invalidate();
    co_return co_await _query.read();
}

QCoro::Task<FilterCategoryDataModel> FilterCategoriesProvider::fetchFromService() {
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data = co_await api.getHTTP(QString::fromLatin1(EndPoints::searchFields));
    // An empty model returned here would count as a loaded result; throwing lets the next read try
    // again.
    if (!data.is_object())
        throw QueryFailure(QStringLiteral("Failed to load search fields"));
    co_return FilterCategoryDataModel::fromJson(data);
}

FilterCategoriesProvider &filterCategoriesProvider() {
    return StateContainer::instance().obtain<FilterCategoriesProvider>();
}
