/*
 * Adds a title to a user list or removes one, asking the service first and changing the shown list
 * only once it accepts. Both edits go through postListChange, which reduces every answer or
 * failure to a bool. The shown list may be gone when the answer arrives, so each edit tests a
 * guarded pointer before touching it.
 */
#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/repositories/search/complex_search_notifier.h"
#include "core/state/busy_indicator.h"

#include <QPointer>

namespace {

// Posts one change of a user list; true when the service says "ok". A
// failure is not the editor's to report: the list simply stays as it was.
QCoro::Task<bool> postListChange(QString endPoint, QString listId, nlohmann::ordered_json postId) {
    BusyIndicator::instance().show();
    bool accepted = false;
    try {
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        body["id"] = listId.toStdString();
        body["post_id"] = std::move(postId);
        ApiBaseCore api = co_await ApiBaseCore::create();
        const nlohmann::ordered_json data = co_await api.postHTTP(endPoint, std::move(body));
        // data is const, and operator[] on a const object requires the key to exist, so the
        // contains test must stay in front of it.
        accepted = data.is_object() && data.contains("stat") && data["stat"] == "ok";
    } catch (...) {
        accepted = false;
    }
    // Reached after success and failure alike, because the catch above lets no exception past;
    // otherwise the overlay would stay up.
    BusyIndicator::instance().dismiss();
    co_return accepted;
}

} // namespace

QCoro::Task<bool> ComplexSearchNotifier::addItem(SearchList &list, Result title, QString listId) {
    // QPointer becomes null when the notifier is destroyed, while target would keep its old
    // address, so alive is tested before target is used.
    QPointer<StateNotifier> alive = list.notifier();
    SearchList *target = &list;
    // A title without an id is posted with post_id 0.
    const bool accepted = co_await postListChange(QString::fromLatin1(EndPoints::userListAddItem), listId,
                                                  nlohmann::ordered_json(title.id.value_or(0)));
    if (accepted && alive)
        target->addItem(std::move(title), true);
    co_return accepted;
}

QCoro::Task<bool> ComplexSearchNotifier::deleteItem(SearchList &list, QString titleId, QString listId) {
    QPointer<StateNotifier> alive = list.notifier();
    SearchList *target = &list;
    const bool accepted = co_await postListChange(QString::fromLatin1(EndPoints::userListRemoveItem), listId,
                                                  nlohmann::ordered_json(titleId.toStdString()));
    // Ids are compared as text: "42" matches id 42, "042" does not. Results without an id stay in
    // the list.
    if (accepted && alive)
        target->removeItems([&titleId](const Result &r) { return r.id && QString::number(*r.id) == titleId; });
    co_return accepted;
}
