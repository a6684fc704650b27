#pragma once

#include "core/api/api_base_core.h"
#include "core/state/list_controller.h"

// The page query of a paged list: posts the list's parameters to its endpoint
// and parses the answer. An empty result or data that is not an object fails
// the page with `failureText` (e.g. "Failed to load tickets"); every fetch is
// a new request.
template <typename Item, typename Totals = std::monostate>
using PageParser = std::function<ListPage<Item, Totals>(const nlohmann::ordered_json &data)>;

template <typename Item, typename Totals>
QCoro::Task<ListPage<Item, Totals>> fetchApiPage(QString endPoint, QString failureText,
                                                 PageParser<Item, Totals> parse, QueryParams params) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        body[it.key().toStdString()] = it.value().toStdString();
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data = co_await api.postHTTP(endPoint, std::move(body));
    if (!data.is_object())
        throw QueryFailure(failureText);
    co_return parse(data);
}

template <typename Item, typename Totals = std::monostate>
typename ListController<Item, Totals>::PageFetcher apiPageFetcher(QString endPoint, QString failureText,
                                                                  PageParser<Item, Totals> parse) {
    return [endPoint, failureText, parse](QueryParams params) {
        return fetchApiPage<Item, Totals>(endPoint, failureText, parse, std::move(params));
    };
}
