/*
 * Keeps the single paged list of collections and ties it to the app-wide search text. The list
 * asks the wrapped fetcher for a page, the wrapper adds the search text of that moment, and the
 * answer becomes items plus the totals that `ended` reads later. A new search therefore means
 * setting the cell first and calling `refresh` after it.
 */
#include "core/repositories/collections/collection_archive_notifier.h"

#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/repositories/collections/collection_cells.h"
#include "core/state/state_container.h"

namespace {

ListPage<CollectionArchiveDataModel::Result, ListPageTotals> parseCollectionArchivePage(const nlohmann::ordered_json &data) {
    const CollectionArchiveDataModel model = CollectionArchiveDataModel::fromJson(data);
    ListPage<CollectionArchiveDataModel::Result, ListPageTotals> page;
    page.items.assign(model.results.begin(), model.results.end());
    page.totals.totalpage = model.totalpage;
    // Zero entries make `listEnded` true for a ready list even when the service sent no
    // "totalpage".
    page.totals.pageCount = int(model.results.size());
    return page;
}

} // namespace

ListConfig CollectionArchiveNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("collection_archive");
    config.merge = MergeRule::RestartAtFirstPage;
    config.end = EndRule::StopAtEmptyPage;
    config.overlay = OverlayRule::NoOverlay;
    return config;
}

QueryParams CollectionArchiveNotifier::withSearch(QueryParams params, const QString &text) {
    if (!text.isEmpty())
        params.insert(QStringLiteral("s"), text);
    return params;
}

CollectionArchiveNotifier::CollectionArchiveNotifier(CollectionArchiveList::PageFetcher fetcher)
    : _family([fetcher](const QString &) {
          CollectionArchiveList::PageFetcher base =
              fetcher ? fetcher
                      : apiPageFetcher<CollectionArchiveDataModel::Result, ListPageTotals>(
                            QString::fromLatin1(EndPoints::collectionArchive),
                            QStringLiteral("Failed to load collection archive"), &parseCollectionArchivePage);
          // Reads the cell on each call, not when the list is built. Setting a new text without a
          // `refresh` would make the next page belong to another search than the pages before it.
          auto withText = [base](QueryParams params) {
              return base(withSearch(std::move(params), collectionArchiveSearchProvider().value()));
          };
          return std::make_unique<CollectionArchiveList>(listConfig(), QueryParams{}, withText);
      }) {}

// Restarts an idle list in place but replaces a busy one, so callers must go on with the returned
// reference and not one they held before.
CollectionArchiveList &CollectionArchiveNotifier::refresh() {
    CollectionArchiveList *list = find();
    if (list && !list->busy()) {
        list->refresh();
        return *list;
    }
    invalidate();
    return obtain();
}

// With "totalpage" 3 and page 3 loaded, this returns without asking for page 4. After a failed
// page `ended` is false, so the request is made.
QCoro::Task<void> CollectionArchiveNotifier::nextPage(CollectionArchiveList &list) {
    if (ended(list))
        co_return;
    co_await list.nextPage();
}

CollectionArchiveNotifier &collectionArchiveNotifierProvider() {
    return StateContainer::instance().obtain<CollectionArchiveNotifier>();
}
