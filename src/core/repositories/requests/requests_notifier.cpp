/*
 * Builds the list of a user's earlier title requests for a parameter map. The family's factory
 * joins the list settings, the map's parameters and a page fetcher into a controller, and
 * parsePage turns the fetched JSON into that controller's items.
 */
#include "core/repositories/requests/requests_notifier.h"

#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

namespace {
// Passes on the entries alone. The model's stat, form, formError and totalpage are dropped here,
// so code that works with the page cannot see them.
ListPage<RequestEntry> parsePage(const nlohmann::ordered_json &data) {
    const UserRequestsDataModel model = UserRequestsDataModel::fromJson(data);
    ListPage<RequestEntry> page;
    page.items.assign(model.list.begin(), model.list.end());
    return page;
}
} // namespace

ListConfig RequestsNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("requests");
    config.pageSize = 20;
    config.merge = MergeRule::Append;
    config.end = EndRule::OnePageOnly;
    config.overlay = OverlayRule::Show;
    config.marksShortPage = true;
    return config;
}

RequestsNotifier::RequestsNotifier(StateContainer &)
    : family([](const ParamsKey &key) {
          // The controller gets the map behind the key, so a null key must not reach this factory.
          return std::make_unique<ListFamily<ParamsKey, RequestEntry>::Controller>(
              listConfig(), *key,
              apiPageFetcher<RequestEntry, std::monostate>(QString::fromLatin1(EndPoints::userRequest),
                                                           QStringLiteral("Failed to load requests data"),
                                                           &parsePage));
      }) {}

ListFamily<ParamsKey, RequestEntry> &requestsNotifierProvider() {
    return StateContainer::instance().obtain<RequestsNotifier>().family;
}
