/*
 * Runs title searches and supplies the paged result lists built on them. A list controller made by
 * the family gets its pages from fetchPage, which goes through search and searchBody to the
 * service and repacks the answer with its total. A fetcher given to the constructor takes the
 * place of fetchPage for every list. withTypeChoice works out the parameters after a change of the
 * type filter.
 */
#include "core/repositories/search/complex_search_notifier.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/repositories/search/search_text_normalizer.h"
#include "core/state/state_container.h"

namespace SearchQueries {

nlohmann::ordered_json searchBody(const QueryParams &params) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // Only this normalised copy is sent; the caller's map keeps the text as it was typed.
    const QueryParams sent = SearchTextNormalizer::params(params);
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        body[it.key().toStdString()] = it.value().toStdString();
    return body;
}

QCoro::Task<SearchDataModel> search(QueryParams params) {
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data =
        co_await api.postHTTP(QString::fromLatin1(EndPoints::search), searchBody(params));
    if (!data.is_object())
        throw QueryFailure(QStringLiteral("Failed to load search data"));
    co_return SearchDataModel::fromJson(data);
}

QCoro::Task<ListPage<Result, SearchTotals>> fetchPage(QueryParams params) {
    const SearchDataModel model = co_await search(std::move(params));
    ListPage<Result, SearchTotals> page;
    page.items.assign(model.results.begin(), model.results.end());
    // Stays empty when the answer has no count, so a reader can tell "unknown" from zero matches.
    page.totals.found = model.found;
    co_return page;
}

QueryParams withTypeChoice(QueryParams params, int choice) {
    const QString type = QStringLiteral("type");
    // Any choice other than 1 or 2 counts as "all" and toggles the key: type=movie loses it, a map
    // without it gains an empty one, and a further 0 removes that again.
    if (choice == 1)
        params.insert(type, QStringLiteral("movie"));
    else if (choice == 2)
        params.insert(type, QStringLiteral("series"));
    else if (params.contains(type))
        params.remove(type);
    else
        params.insert(type, QString());
    return params;
}

} // namespace SearchQueries

ListConfig ComplexSearchNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("search");
    config.pageSize = pageSize;
    config.merge = MergeRule::Append;
    config.end = EndRule::StopAtShortPage;
    config.overlay = OverlayRule::CallerDecides;
    config.autoDispose = true;
    return config;
}

ComplexSearchNotifier::ComplexSearchNotifier(SearchList::PageFetcher fetcher)
    : _family([fetcher](const ParamsKey &key) {
          // fetcher is captured by value because the factory runs after the constructor has
          // returned, when the argument no longer exists.
          return std::make_unique<SearchList>(
              listConfig(), *key, fetcher ? fetcher : SearchList::PageFetcher(&SearchQueries::fetchPage));
      }) {}

ComplexSearchNotifier &complexSearchNotifierProvider() {
    return StateContainer::instance().obtain<ComplexSearchNotifier>();
}
