#pragma once

#include "core/repositories/profile/profile_data_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

// The signed-in user's comments, 20 a page, loaded with the busy overlay.
// One load at a time; a page that fails is asked for again by the next load
// (the page number moves on only with a page that arrived).
class MyCommentsList : public QObject {
    Q_OBJECT
public:
    static constexpr int perPage = 20;

    explicit MyCommentsList(QObject *parent = nullptr);

    const QList<UserCommentEntry> &items() const { return _items; }
    int page() const { return _page; }
    bool busy() const { return _busy; }
    bool hasMore() const { return _more; }
    bool failed() const { return _failed; }

    // Loads the page after the last one that arrived (page 1 first).
    QCoro::Task<void> fetchComments();
    void nextPage() { fetchComments(); }

signals:
    void appended(int from);
    void stateChanged();

private:
    QList<UserCommentEntry> _items;
    int _page = 0; // the last page that arrived
    bool _busy = false;
    bool _more = true;
    bool _failed = false;
};
