/*
 * Loads the signed-in user's own lists and carries out deletes and submits. One list is kept under
 * a fixed key: an accepted delete edits it in place, while an accepted submit discards it and
 * signals `replaced`, so that screens obtain a new one. Both actions are coroutines that show the
 * busy indicator before their request and dismiss it afterwards, and the list may be dropped while
 * they wait.
 */
#include "core/repositories/collections/my_archive_notifier.h"

#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/state/busy_indicator.h"
#include "core/state/state_container.h"

#include <QPointer>

namespace {

// After the other account lists of the container.
constexpr int kMyListsAccountOrder = 70;

// Passes on the entries alone; the page total is not needed, as the list is configured for one
// page only.
ListPage<MyArchiveListDataModel::ListElement> parseMyListPage(const nlohmann::ordered_json &data) {
    const MyArchiveListDataModel model = MyArchiveListDataModel::fromJson(data);
    ListPage<MyArchiveListDataModel::ListElement> page;
    page.items.assign(model.list.begin(), model.list.end());
    return page;
}

MyArchiveList::PageFetcher serviceFetcher() {
    return apiPageFetcher<MyArchiveListDataModel::ListElement, std::monostate>(QString::fromLatin1(EndPoints::userList),
                                                               QStringLiteral("Failed to load user list"), &parseMyListPage);
}

} // namespace

nlohmann::ordered_json ListSubmission::body() const {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["type"] = type != 0 ? "series" : "movie";
    body["is_private"] = isPrivate ? 1 : 0;
    body["title"] = title.toStdString();
    body["description"] = description.toStdString();
    body["id"] = id.toStdString();
    return body;
}

ListConfig MyArchiveNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("user_list");
    config.pageSize = pageSize;
    config.merge = MergeRule::Append;
    config.end = EndRule::OnePageOnly;
    config.overlay = OverlayRule::Show;
    config.autoDispose = true;
    return config;
}

MyArchiveNotifier::MyArchiveNotifier(MyArchiveList::PageFetcher fetcher, ListActionPoster poster)
    : _family([fetcher](const QString &action) {
          // The family's key is sent as the "action" parameter.
          return std::make_unique<MyArchiveList>(listConfig(), QueryParams{{QStringLiteral("action"), action}},
                                                 fetcher ? fetcher : serviceFetcher());
      }),
      _poster(poster ? std::move(poster) : ListActions::servicePoster()) {}

// The registered callback captures `this`, so the notifier must stay alive and in place for as
// long as the container may call it.
MyArchiveNotifier::MyArchiveNotifier(StateContainer &container) : MyArchiveNotifier({}, {}) {
    // Another user's lists must not outlive a sign-in or logout.
    container.registerAccountState(kMyListsAccountOrder, [this] { invalidate(); });
}

void MyArchiveNotifier::invalidate() {
    // Drops the list before signalling; in the other order a screen that answers the signal with
    // `obtain` would get the old list back.
    _family.invalidate(QString());
    _replaced->notify();
}

QCoro::Task<bool> MyArchiveNotifier::deleteItem(QString id) {
    MyArchiveList *list = find();
    // Stands in for the list after the await: a QPointer turns null when its object is destroyed,
    // whereas the raw `list` would dangle. It is also null when no list existed at the start; the
    // delete is still sent then.
    QPointer<StateNotifier> alive = list ? list->notifier() : nullptr;
    BusyIndicator::instance().show();
    bool removed = false;
    std::exception_ptr failure;
    try {
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        body["id"] = id.toStdString();
        // The local copy keeps the callable alive in the coroutine's frame while the request is
        // under way.
        ListActionPoster poster = _poster;
        removed = ListActions::isOk(co_await poster(QString::fromLatin1(EndPoints::userListRemove), body));
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached on success and failure alike, because the catch above lets nothing through;
    // otherwise the indicator would stay up.
    BusyIndicator::instance().dismiss();
    if (!alive) // the list was dropped meanwhile
        co_return removed;
    if (removed) {
        // An entry without an id stays, since an empty optional never equals a value.
        list->removeItems([&id](const MyArchiveListDataModel::ListElement &e) { return e.id == id; });
    } else {
        list->fail(std::make_exception_ptr(QueryFailure(QStringLiteral("Failed to delete item"))));
    }
    co_return removed;
}

QCoro::Task<ListSubmitOutcome> MyArchiveNotifier::submit(ListSubmission submission) {
    BusyIndicator::instance().show();
    ListSubmitOutcome outcome;
    try {
        ListActionPoster poster = _poster;
        const nlohmann::ordered_json data =
            co_await poster(QString::fromLatin1(EndPoints::userListSubmit), submission.body());
        outcome.ok = ListActions::isOk(data);
        if (!outcome.ok)
            outcome.errorMessage = ListActions::errorMessage(data);
    } catch (...) {
        // `ok` stays false and `errorMessage` empty here, while a refusal leaves `error` null;
        // this is how callers tell the two apart.
        outcome.error = std::current_exception();
    }
    BusyIndicator::instance().dismiss();
    // A refused or failed submit leaves the list on screen untouched.
    if (outcome.ok)
        invalidate();
    co_return outcome;
}

MyArchiveNotifier &myArchiveNotifierProvider() {
    return StateContainer::instance().obtain<MyArchiveNotifier>();
}
