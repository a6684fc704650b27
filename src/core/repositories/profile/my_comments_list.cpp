/*
 * Loads the user's comments page by page into one growing list. fetchComments emits stateChanged,
 * suspends until the service answers, then appends what it could read and emits appended, or sets
 * the failed flag. A second stateChanged closes the load, so a view can redraw from the flags both
 * times.
 */
#include "core/repositories/profile/my_comments_list.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/models/json_reader.h"
#include "core/state/busy_indicator.h"

#include <QPointer>

using Json = nlohmann::ordered_json;

MyCommentsList::MyCommentsList(QObject *parent) : QObject(parent) {}

QCoro::Task<void> MyCommentsList::fetchComments() {
    if (_busy || !_more)
        co_return;
    _busy = true;
    _failed = false;
    emit stateChanged();
    const int page = _page + 1;
    QPointer<MyCommentsList> self = this;
    BusyIndicator::instance().show();
    Json body = Json::object();
    body["page"] = std::to_string(page);
    body["per_page"] = std::to_string(perPage);
    Json data;
    bool answered = false;
    try {
        ApiBaseCore api = co_await ApiBaseCore::create();
        data = co_await api.postHTTP(QString::fromLatin1(EndPoints::userComments), std::move(body));
        answered = true;
    } catch (const std::exception &) {
        // The API client has reported the failure.
    }
    // Comes before the check on self: the overlay is app-wide, so it has to go away even when the
    // list was destroyed during the wait.
    BusyIndicator::instance().dismiss();
    if (!self)
        co_return;
    _busy = false;
    if (answered && data.is_object()) {
        const int from = int(_items.size());
        const auto list = data.find("list");
        if (list != data.end() && list->is_array()) {
            for (const Json &entry : *list) {
                if (!entry.is_object())
                    continue;
                try {
                    _items.append(UserCommentEntry::fromJson(entry));
                } catch (const JsonParseError &) {
                }
            }
        }
        const auto total = data.find("totalpage");
        // Without an integer "totalpage" the total counts as 1, which ends the paging. With a
        // total of 3, page 2 leaves _more true and page 3 clears it.
        const int totalPages = total != data.end() && total->is_number_integer() ? total->get<int>() : 1;
        _page = page;
        _more = page < totalPages;
        emit appended(from);
    } else {
        _failed = true;
    }
    emit stateChanged();
}

#include "moc_my_comments_list.cpp"
