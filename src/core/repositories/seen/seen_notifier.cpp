/*
 * Keeps the watch history as paged lists, one for each filter key, and lets entries be deleted
 * from them. The family creates a list on first use and starts its first fetch; parsePage() turns
 * each answer into items for the inner list controller. Changes there reach _sync(), which
 * rebuilds the visible items without removed titles and then notifies. A deletion goes to the
 * service first and touches the visible items only on "ok".
 */
#include "core/repositories/seen/seen_notifier.h"

#include "core/api/api_base_core.h"
#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/state/busy_indicator.h"
#include "core/state/state_container.h"

#include <QDebug>

namespace {

QCoro::Task<bool> tokenStored() {
    co_return co_await StateContainer::instance().jwtTokenProvider().read();
}

// The id is taken by value because the coroutine suspends before it builds the body, when a
// caller's string might be gone.
QCoro::Task<nlohmann::ordered_json> removeAtService(QString playId) {
    ApiBaseCore api = co_await ApiBaseCore::create();
    nlohmann::ordered_json body = {{"play_id", playId.toStdString()}};
    co_return co_await api.postHTTP(QString::fromLatin1(EndPoints::userViewRemove), std::move(body));
}

ListPage<ListElement, SeenTotals> parsePage(const nlohmann::ordered_json &data) {
    SeenDataModel page = SeenDataModel::fromJson(data);
    ListPage<ListElement, SeenTotals> out;
    out.items.assign(page.list.begin(), page.list.end());
    out.totals.totalpage = page.totalpage;
    return out;
}

} // namespace

// "korean" gives "anime=0&korean=1&foreign=0"; an empty or unknown filter gives three zeros. The
// text doubles as list key and request parameters, so its form must stay readable by
// paramsFromKey().
QString SeenNotifier::filterKey(const QString &filter) {
    auto flag = [&](const char *name) { return filter == QLatin1String(name) ? QStringLiteral("1") : QStringLiteral("0"); };
    return QStringLiteral("anime=%1&korean=%2&foreign=%3").arg(flag("anime"), flag("korean"), flag("foreign"));
}

QueryParams SeenNotifier::paramsFromKey(const QString &key) {
    QueryParams params{{QStringLiteral("anime"), QStringLiteral("0")},
                       {QStringLiteral("korean"), QStringLiteral("0")},
                       {QStringLiteral("foreign"), QStringLiteral("0")}};
    for (const QString &piece : key.split(QLatin1Char('&'))) {
        const QStringList parts = piece.split(QLatin1Char('='));
        // Pieces without exactly one "=" are skipped, so the "0" set above stays in force for that
        // name.
        if (parts.size() == 2)
            params.insert(parts.at(0), parts.at(1));
    }
    return params;
}

ListConfig SeenNotifier::listConfig(SignedIn signedIn) {
    ListConfig config;
    config.name = QStringLiteral("seen");
    config.pageSize = pageSize;
    config.merge = MergeRule::Append;
    config.end = EndRule::StopAtShortPage;
    config.overlay = OverlayRule::NoOverlay;
    config.signedIn = std::move(signedIn);
    return config;
}

// The initialisers rely on the declaration order in the class: _key and _signedIn must exist
// before _list, which is built from them. The sign-in check is copied into the list's
// configuration and also kept here, since deleteItem() makes the same check itself.
SeenNotifier::SeenNotifier(QString key, SeenList::PageFetcher fetcher, Remover remover, SignedIn signedIn)
    : _key(std::move(key)), _remover(remover ? std::move(remover) : Remover(&removeAtService)),
      _signedIn(signedIn ? std::move(signedIn) : SignedIn(&tokenStored)),
      _list(listConfig(_signedIn), paramsFromKey(_key),
            fetcher ? std::move(fetcher)
                    : apiPageFetcher<ListElement, SeenTotals>(QString::fromLatin1(EndPoints::userView),
                                                              QStringLiteral("Failed to load seen data"), &parsePage)),
      _notifier(std::make_unique<StateNotifier>()) {
    _relay = QObject::connect(_list.notifier(), &StateNotifier::changed, _notifier.get(), [this] { _sync(); });
}

// Cut first, because the members are destroyed after this body: a late change from the list would
// otherwise run _sync() on items already gone.
SeenNotifier::~SeenNotifier() { QObject::disconnect(_relay); }

LoadState SeenNotifier::state() const { return _list.state(); }

QString SeenNotifier::errorMessage() const { return _list.errorMessage(); }

// Rebuilds from scratch on each change, so references into items() do not survive a notification.
// The inner list keeps the removed entries, which leaves its paging undisturbed, and the filter
// also catches a removed title that turns up on a later page.
void SeenNotifier::_sync() {
    _items.clear();
    for (const ListElement &item : _list.items()) {
        if (!_removedTitles.contains(item.id.value_or(QString())))
            _items.push_back(item);
    }
    _notifier->notify();
}

QCoro::Task<SeenDeletion> SeenNotifier::deleteItem(QString playId, QString id) {
    // Becomes null when this object is destroyed, since the object owns the notifier; it is read
    // after the awaits.
    QPointer<StateNotifier> alive = _notifier.get();
    BusyIndicator::instance().show();
    _deleting = true;
    SeenDeletion outcome;
    try {
        SignedIn signedIn = _signedIn;
        if (!co_await signedIn())
            throw QueryFailure(QStringLiteral("JWT token does not exist or is invalid."));
        Remover remover = _remover;
        const nlohmann::ordered_json data = co_await remover(playId);
        // The presence test must come first, as indexing a constant JSON object with a missing key
        // is undefined. Any "stat" other than the string "ok" counts as not removed.
        outcome.removed = data.is_object() && data.contains("stat") && data["stat"] == "ok";
        // Without a text message the refusal stays empty, so a caller can meet an outcome with
        // neither removal, refusal nor error.
        if (!outcome.removed && data.is_object() && data.contains("error_message") && data["error_message"].is_string())
            outcome.refusal = QString::fromStdString(data["error_message"].get<std::string>());
    } catch (...) {
        outcome.error = std::current_exception();
        qDebug().noquote() << "An error occurred: " + failureMessage(outcome.error);
    }
    // Done before the check below because the indicator is app-wide: its show() needs a matching
    // dismiss() even when the list is gone.
    BusyIndicator::instance().dismiss();
    if (!alive) // the list was dropped meanwhile
        co_return SeenDeletion(outcome);
    // Cleared before _sync() notifies, so that listeners reading busy() see the deletion as over.
    // The sync runs after a failure too, for the same reason.
    _deleting = false;
    if (outcome.removed)
        _removedTitles.insert(id);
    _sync();
    co_return SeenDeletion(outcome);
}

SeenNotifierFamily::SeenNotifierFamily(StateContainer &container)
    : _factory([](const QString &key) { return std::make_unique<SeenNotifier>(key); }) {
    // Another user's history must not outlive a sign-in or logout, whichever
    // filter it was read with.
    container.registerAccountState(AccountStateOrder::watchHistoryList, [this] { invalidateAll(); });
}

SeenNotifierFamily::SeenNotifierFamily(Factory factory) : _factory(std::move(factory)) {}

// The list is stored before its fetch begins, so a lookup made during the fetch finds it instead
// of creating a second one. The fetch is not awaited; the caller may get a list still loading. The
// reference holds until the key is invalidated.
SeenNotifier &SeenNotifierFamily::obtain(const QString &key) {
    auto found = _lists.find(key);
    if (found != _lists.end())
        return *found->second;
    auto list = _factory(key);
    SeenNotifier &ref = *list;
    _lists.emplace(key, std::move(list));
    ref.fetchSeen();
    return ref;
}

// Unlike obtain(), neither creates a list nor starts a fetch; null means the key is not in use.
SeenNotifier *SeenNotifierFamily::find(const QString &key) const {
    auto found = _lists.find(key);
    return found == _lists.end() ? nullptr : found->second.get();
}

SeenNotifierFamily &seenNotifierProvider() { return StateContainer::instance().obtain<SeenNotifierFamily>(); }
