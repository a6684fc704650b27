/*
 * Serves the artists archive as paged lists, one for each gender and search text. A list is
 * created on first use with its fixed request keys and a fetcher; fetchFromService() turns these
 * parameters into a request body, posts it and converts the answer into a page with its totals.
 * Those totals are what ended() later reads to decide whether nextPage() asks for more.
 */
#include "core/repositories/cast/cast_archive_notifier.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

namespace {

QCoro::Task<ListPage<CastArchiveDataModel::ListElement, CastArchiveTotals>>
fetchFromService(QueryParams params) {
    const nlohmann::ordered_json body = CastArchiveNotifier::body(params);
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data =
        co_await api.postHTTP(QString::fromLatin1(EndPoints::peopleArchive), body);
    // Returning an empty page here would set pageCount to 0, which ended() takes for the end of
    // the list; throwing keeps a failure distinct from that.
    if (!data.is_object())
        throw QueryFailure(QStringLiteral("Failed to load people archive"));
    const CastArchiveDataModel model = CastArchiveDataModel::fromJson(data);
    ListPage<CastArchiveDataModel::ListElement, CastArchiveTotals> page;
    page.items.assign(model.list.begin(), model.list.end());
    page.totals.totalpage = model.totalpage;
    page.totals.pageCount = int(model.list.size());
    co_return page;
}

} // namespace

// Every value is sent as JSON text, the page number included. The page is not among ownKeys(), so
// it must have been added to the parameters by the time of the fetch.
nlohmann::ordered_json CastArchiveNotifier::body(const QueryParams &params) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["gender"] = params.value(QStringLiteral("gender")).toStdString();
    body["page"] = params.value(QStringLiteral("page")).toStdString();
    const QString search = params.value(QStringLiteral("s"));
    if (!search.isEmpty())
        body["s"] = search.toStdString();
    return body;
}

QueryParams CastArchiveNotifier::ownKeys(const CastArchiveKey &key) {
    QueryParams keys{{QStringLiteral("gender"), key.gender}};
    if (!key.text.isEmpty())
        keys.insert(QStringLiteral("s"), key.text);
    return keys;
}

ListConfig CastArchiveNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("people_archive");
    config.merge = MergeRule::Append;
    // The list gets no end rule of its own, so the stop depends on callers going through
    // nextPage() of this class.
    config.end = EndRule::None;
    config.overlay = OverlayRule::Show;
    return config;
}

CastArchiveNotifier::CastArchiveNotifier(CastArchiveList::PageFetcher fetcher)
    : _family([fetcher](const CastArchiveKey &key) {
          // The fetcher is captured by value because lists are created long after the constructor
          // has returned.
          return std::make_unique<CastArchiveList>(
              listConfig(), ownKeys(key), fetcher ? fetcher : CastArchiveList::PageFetcher(&fetchFromService));
      }) {}

CastArchiveList &CastArchiveNotifier::restart(const CastArchiveKey &key) {
    _family.invalidate(key);
    return _family.obtain(key);
}

bool CastArchiveNotifier::ended(const CastArchiveList &list) {
    if (list.state() != LoadState::Ready)
        return false; // a failed page is asked for again
    const CastArchiveTotals &totals = list.record().totals;
    // With totalpage 3 the list ends once page 3 is loaded; without a totalpage only an empty page
    // ends it.
    return totals.pageCount == 0 || (totals.totalpage && list.page() >= *totals.totalpage);
}

QCoro::Task<void> CastArchiveNotifier::nextPage(CastArchiveList &list) {
    if (ended(list))
        co_return;
    co_await list.nextPage();
}

CastArchiveNotifier &castArchiveNotifierProvider() {
    return StateContainer::instance().obtain<CastArchiveNotifier>();
}
