#pragma once

#include "core/repositories/profile/profile_data_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// The tab state of one opened profile: the chosen tab, its items and, per
// tab, the current and total pages. One load runs at a time; a load for the
// tab the user has already left is dropped when it answers (never shown or
// read as the new tab's kind), and choosing a tab loads it at once. A page
// that fails is asked for again by the next load instead of being skipped.
class ProfileTabs : public QObject {
    Q_OBJECT
public:
    static constexpr int perPage = 20;

    explicit ProfileTabs(QString userId, QObject *parent = nullptr);

    const QString &userId() const { return _userId; }

    // Takes the private flag and notice from every answer of the profile
    // query, and the tab state only from the first one.
    void takeResponse(const UserProfileDataModel &profile);
    bool hasTakenFirstResponse() const { return _tookFirst; }
    bool isPrivate() const { return _private; }
    const QString &privateNotice() const { return _notice; }

    int selectedTab() const { return _selected; }
    QString tabName() const { return tabNameOf(_selected); }
    int currentPage(const QString &tab) const { return _pages.value(tab, 1); }
    int totalPages(const QString &tab) const { return _totals.value(tab, 1); }
    bool loading() const { return _running; }
    // The last load of the shown tab failed (cleared by the next load).
    bool failed() const { return _failed; }

    const QList<Related> &marks() const { return _marks; }
    const QList<PublicListEntry> &lists() const { return _lists; }
    const QList<UserCommentEntry> &comments() const { return _comments; }
    int count() const;

    // Selects a tab: its page 1, no items, loaded afresh.
    void selectTab(int index);
    // Loads the shown tab: afresh, or (more) its next page when one remains.
    QCoro::Task<void> loadTab(QString tab, bool more);
    void loadMore() { loadTab(tabName(), true); }
    // After a failure: the page that failed, again.
    void retry() { loadTab(tabName(), count() > 0); }

signals:
    void tabChanged(int index);
    // The items were replaced (a new tab or a fresh first page).
    void itemsReset();
    // Items from `from` on were added (a further page).
    void itemsAppended(int from);
    void loadingChanged(bool loading);
    void loadFailed();
    // An answer for a tab the user had already left arrived and was dropped.
    void staleAnswerDropped(const QString &tab);

private:
    void _setRunning(bool running);
    // Replaces or extends the items with `list` read as `tab`'s kind.
    void _take(const QString &tab, const nlohmann::ordered_json &list, bool append);

    QString _userId;
    bool _tookFirst = false;
    bool _private = false;
    QString _notice;
    int _selected = 0;
    QMap<QString, int> _pages;
    QMap<QString, int> _totals;
    bool _running = false;
    bool _failed = false;
    quint64 _serial = 0;
    QList<Related> _marks;
    QList<PublicListEntry> _lists;
    QList<UserCommentEntry> _comments;
};
