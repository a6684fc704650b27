#pragma once

#include "core/repositories/collections/list_page_totals.h"
#include "core/repositories/collections/users_archive_list_data_model.h"
#include "core/state/list_family.h"

#include <QCoro/QCoroTask>

using ArchiveList = ListController<UsersArchiveListDataModel::Result, ListPageTotals>;

// The public lists of all users ("list_archive"), one list per search text,
// 25 a page, page 1 replaces the list, with the busy overlay; each lives for
// the process. A list ends at an empty page or at the announced last page.
class ArchiveNotifier {
public:
    static constexpr int pageSize = 25;
    static ListConfig listConfig();
    // The list's own keys: "action" = "list" and "s" = the text when not empty.
    static QueryParams ownKeys(const QString &text);
    explicit ArchiveNotifier(ArchiveList::PageFetcher fetcher = {});

    ArchiveList &obtain(const QString &text) { return _family.obtain(text); }
    ArchiveList *find(const QString &text) const { return _family.find(text); }
    void invalidate(const QString &text) { _family.invalidate(text); }
    std::size_t size() const { return _family.size(); }

    static bool ended(const ArchiveList &list) { return listEnded(list); }
    static QCoro::Task<void> nextPage(ArchiveList &list);

private:
    ListFamily<QString, UsersArchiveListDataModel::Result, ListPageTotals> _family;
};

ArchiveNotifier &archiveNotifierProvider();
