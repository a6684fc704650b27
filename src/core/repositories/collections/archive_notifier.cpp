/*
 * Serves the users' list archive as paged lists, one per search text. Each list combines the
 * shared configuration, its own request keys and a fetcher, and parseUsersArchivePage() converts
 * each answer of the default fetcher into items and totals.
 */
#include "core/repositories/collections/archive_notifier.h"

#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

namespace {

ListPage<UsersArchiveListDataModel::Result, ListPageTotals> parseUsersArchivePage(const nlohmann::ordered_json &data) {
    const UsersArchiveListDataModel model = UsersArchiveListDataModel::fromJson(data);
    ListPage<UsersArchiveListDataModel::Result, ListPageTotals> page;
    page.items.assign(model.results.begin(), model.results.end());
    page.totals.totalpage = model.totalpage;
    // Counts the entries of this page alone, not of the whole list.
    page.totals.pageCount = int(model.results.size());
    return page;
}

} // namespace

ListConfig ArchiveNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("list_archive");
    config.pageSize = pageSize;
    config.merge = MergeRule::ReplaceAtFirstPage;
    config.end = EndRule::StopAtEmptyPage;
    config.overlay = OverlayRule::Show;
    return config;
}

QueryParams ArchiveNotifier::ownKeys(const QString &text) {
    QueryParams keys{{QStringLiteral("action"), QStringLiteral("list")}};
    // The text "abc" gives action=list and s=abc; an empty text sends no "s" at all.
    if (!text.isEmpty())
        keys.insert(QStringLiteral("s"), text);
    return keys;
}

ArchiveNotifier::ArchiveNotifier(ArchiveList::PageFetcher fetcher)
    : _family([fetcher](const QString &text) {
          // Runs when a list for a text is created, so the default fetcher is built only if none
          // was given.
          return std::make_unique<ArchiveList>(
              listConfig(), ownKeys(text),
              fetcher ? fetcher
                      : apiPageFetcher<UsersArchiveListDataModel::Result, ListPageTotals>(
                            QString::fromLatin1(EndPoints::listArchive), QStringLiteral("Failed to load list archive"),
                            &parseUsersArchivePage));
      }) {}

QCoro::Task<void> ArchiveNotifier::nextPage(ArchiveList &list) {
    // Asked before the controller, so a finished list returns without a request.
    if (ended(list))
        co_return;
    co_await list.nextPage();
}

ArchiveNotifier &archiveNotifierProvider() {
    return StateContainer::instance().obtain<ArchiveNotifier>();
}
