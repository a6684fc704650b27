#pragma once

#include "core/repositories/collections/list_actions.h"
#include "core/repositories/collections/my_archive_list_data_model.h"
#include "core/state/list_family.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>

class StateContainer;

using MyArchiveList = ListController<MyArchiveListDataModel::ListElement>;

// What the list dialog sends to "user_list_submit".
struct ListSubmission {
    QString id; // the list's id when editing, empty for a new list
    int type = 0; // 0 movie, 1 series
    bool isPrivate = false;
    QString title;
    QString description;

    // "type" ("series" unless 0, then "movie"), "is_private" (1 or 0),
    // "title", "description" and "id".
    nlohmann::ordered_json body() const;
};

// How a submit ended: accepted, refused with the service's message, or failed.
struct ListSubmitOutcome {
    bool ok = false;
    QString errorMessage;
    std::exception_ptr error;
};

// The signed-in user's own lists ("user_list"): one page of 25, fetched once
// with the busy overlay; discarded as soon as no screen watches it, after a
// successful submit (so names, counts and images are read again), and at
// sign-in and logout.
class MyArchiveNotifier {
public:
    static constexpr int pageSize = 25;
    static ListConfig listConfig();

    explicit MyArchiveNotifier(StateContainer &container);
    // Tests: pages and actions from elsewhere.
    MyArchiveNotifier(MyArchiveList::PageFetcher fetcher, ListActionPoster poster);

    MyArchiveList &obtain() { return _family.obtain(QString()); }
    MyArchiveList *find() const { return _family.find(QString()); }
    // Discards the list; screens that show it follow `replaced` and take the new one.
    void invalidate();
    StateNotifier *replaced() const { return _replaced.get(); }

    // Removes a list ("user_list_remove"). Accepted: the entry leaves the
    // list. Refused or failed: the list shows its failure ("Failed to delete item").
    QCoro::Task<bool> deleteItem(QString id);
    // Creates or edits a list ("user_list_submit"); accepted discards the list.
    QCoro::Task<ListSubmitOutcome> submit(ListSubmission submission);

private:
    ListFamily<QString, MyArchiveListDataModel::ListElement> _family;
    ListActionPoster _poster;
    std::unique_ptr<StateNotifier> _replaced = std::make_unique<StateNotifier>();
};

MyArchiveNotifier &myArchiveNotifierProvider();
