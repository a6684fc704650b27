/*
 * Keeps one growing list per chart action and decides when a chart has no more pages. parsePage
 * stores the end information of each answer in the totals, ended() reads it back, and nextPage()
 * asks the list for more only if the end is not reached. Callers should therefore page through
 * nextPage() here and not through the list itself.
 */
#include "core/repositories/tops/tops_notifier.h"

#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

namespace {

ListPage<TopsDataModel::ListElement, TopsTotals> parsePage(const nlohmann::ordered_json &data) {
    const TopsDataModel model = TopsDataModel::fromJson(data);
    ListPage<TopsDataModel::ListElement, TopsTotals> page;
    page.items.assign(model.list.begin(), model.list.end());
    page.totals.totalpage = model.totalpage;
    // Counts this page alone, not the whole list, so that 0 means the service had nothing more to
    // give.
    page.totals.pageCount = int(model.list.size());
    return page;
}

} // namespace

ListConfig TopsNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("top");
    config.pageSize = pageSize;
    config.merge = MergeRule::Append;
    config.end = EndRule::None;
    config.overlay = OverlayRule::Show;
    return config;
}

TopsNotifier::TopsNotifier(TopsList::PageFetcher fetcher)
    : _family([fetcher](const QString &action) {
          // Runs later, once for each new action, so the fetcher is captured by copy. An empty
          // fetcher selects the service.
          return std::make_unique<TopsList>(listConfig(), QueryParams{{QStringLiteral("action"), action}},
                                            fetcher
                                                ? fetcher
                                                : apiPageFetcher<TopsDataModel::ListElement, TopsTotals>(
                                                      QString::fromLatin1(EndPoints::top),
                                                      QStringLiteral("Failed to load top data"), &parsePage));
      }) {}

bool TopsNotifier::ended(const TopsList &list) {
    if (list.state() != LoadState::Ready)
        return false; // a failed page is asked for again
    const TopsTotals &totals = list.record().totals;
    // With 4 pages announced, page 3 holding 25 entries is not the end, but page 4 is. An
    // announced total never overrides an empty page.
    return totals.pageCount == 0 || (totals.totalpage && list.page() >= *totals.totalpage);
}

QCoro::Task<void> TopsNotifier::nextPage(TopsList &list) {
    if (ended(list))
        co_return;
    co_await list.nextPage();
}

TopsNotifier &topsNotifierProvider() {
    return StateContainer::instance().obtain<TopsNotifier>();
}
