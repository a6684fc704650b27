#pragma once

#include "core/repositories/search/search_data_model.h"
#include "core/state/query.h"

#include <QCoro/QCoroTask>

// The filter options ("search_fields"): fetched on first use and kept for
// the rest of the process once they arrived. A failed fetch is not kept: the
// next read asks the service again, so one bad moment does not leave every
// filter sheet closed until the program restarts.
class FilterCategoriesProvider {
public:
    using Fetcher = Query<FilterCategoryDataModel>::Fetcher;
    // With no fetcher, the options come from the service.
    explicit FilterCategoriesProvider(Fetcher fetcher = {});

    QCoro::Task<FilterCategoryDataModel> read();
    Query<FilterCategoryDataModel> &query() { return _query; }

    // GET "search_fields"; an answer without an object fails.
    static QCoro::Task<FilterCategoryDataModel> fetchFromService();

private:
    Query<FilterCategoryDataModel> _query;
};

FilterCategoriesProvider &filterCategoriesProvider();
