/*
 * Serves the private watchlist as paged lists, one for each parameter map, and takes titles off
 * it. A map is encoded into a string key, the family finds the list by that key, and a new list
 * decodes the key back into its request parameters. A change made elsewhere only sets a flag and
 * the old lists stay, so a screen has to call `dropIfChanged` before `obtain` to get fresh data.
 */
#include "core/repositories/collections/watchlist_notifier.h"

#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/repositories/single/single_actions.h"
#include "core/state/busy_indicator.h"
#include "core/state/state_container.h"

#include <QPointer>
#include <QUrlQuery>

namespace {

// After the other account lists of the container.
constexpr int kWatchlistAccountOrder = 71;

ListPage<Result> parseWatchlistPage(const nlohmann::ordered_json &data) {
    const UserMarksDataModel model = UserMarksDataModel::fromJson(data);
    ListPage<Result> page;
    page.items.assign(model.list.begin(), model.list.end());
    return page;
}

} // namespace

ListConfig WatchlistNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("user_marks");
    config.pageSize = pageSize;
    config.merge = MergeRule::Append;
    config.end = EndRule::StopAtShortPage;
    config.overlay = OverlayRule::Show;
    return config;
}

// The map's sorted order makes the key independent of the order of insertion: "type" = "movie" and
// "anime" = "0" give "anime=0&type=movie" either way.
QString WatchlistNotifier::keyOf(const QueryParams &params) {
    QUrlQuery query;
    // Encoding comes first because QUrlQuery would take a percent sign in a value for an escape:
    // "50%41" goes in as "50%2541".
    for (auto it = params.cbegin(); it != params.cend(); ++it) // QMap: sorted by key
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(it.key())),
                           QString::fromLatin1(QUrl::toPercentEncoding(it.value())));
    return query.toString(QUrl::FullyEncoded);
}

// Undoes `keyOf`, which is needed because the family hands the builder below nothing but the key.
QueryParams WatchlistNotifier::paramsOf(const QString &key) {
    QueryParams params;
    const QUrlQuery query(key);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded))
        params.insert(name, value);
    return params;
}

WatchlistNotifier::WatchlistNotifier(WatchlistList::PageFetcher fetcher, ListActionPoster poster)
    : _family([fetcher](const QString &key) {
          return std::make_unique<WatchlistList>(
              listConfig(), paramsOf(key),
              fetcher ? fetcher
                      : apiPageFetcher<Result, std::monostate>(QString::fromLatin1(EndPoints::userMarks),
                                               QStringLiteral("Failed to load watchlist"), &parseWatchlistPage));
      }),
      _poster(poster ? std::move(poster) : ListActions::servicePoster()) {}

WatchlistNotifier::WatchlistNotifier(StateContainer &container) : WatchlistNotifier({}, {}) {
    // Another user's watchlist must not outlive a sign-in or logout.
    container.registerAccountState(kWatchlistAccountOrder, [this] { invalidateAll(); });
    // With `_context` as the receiver, the connection ends when the notifier is destroyed, so the
    // lambda cannot run with a dangling `this`.
    QObject::connect(&SingleActions::marksChanged(), &StateNotifier::changed, _context.get(),
                     [this] { noteChanged(); });
}

bool WatchlistNotifier::dropIfChanged() {
    if (!_changed)
        return false;
    // Resetting the flag makes one change drop the lists once; later calls return false until
    // `noteChanged` is called again.
    _changed = false;
    invalidateAll();
    return true;
}

QCoro::Task<bool> WatchlistNotifier::deleteItem(WatchlistList &list, QString id) {
    // The list can be destroyed during the await, so it may be touched afterwards only if this
    // pointer is still set.
    QPointer<StateNotifier> alive = list.notifier();
    WatchlistList *target = &list;
    BusyIndicator::instance().show();
    bool removed = false;
    try {
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        body["id"] = id.toStdString();
        ListActionPoster poster = _poster;
        removed = ListActions::isOk(co_await poster(QString::fromLatin1(EndPoints::mark), body));
    } catch (...) {
        // An exception is treated like a refusal: the caller gets false and the lists are marked
        // as changed.
        removed = false;
    }
    BusyIndicator::instance().dismiss();
    if (!removed) // whether the title left the list is unknown: read it again next time
        noteChanged();
    if (!alive) // the list was dropped meanwhile
        co_return removed;
    // Ids are numbers in the entries and text in the request, so they are compared as text: 42
    // matches "42" but not "042". Entries without an id stay.
    if (removed)
        target->removeItems([&id](const Result &r) { return r.id && QString::number(*r.id) == id; });
    else
        target->fail(std::make_exception_ptr(QueryFailure(QStringLiteral("Failed to delete item"))));
    co_return removed;
}

WatchlistNotifier &watchlistNotifierProvider() {
    return StateContainer::instance().obtain<WatchlistNotifier>();
}
