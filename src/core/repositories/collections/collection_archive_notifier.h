#pragma once

#include "core/repositories/collections/collection_archive_data_model.h"
#include "core/repositories/collections/list_page_totals.h"
#include "core/state/list_family.h"

#include <QCoro/QCoroTask>

using CollectionArchiveList = ListController<CollectionArchiveDataModel::Result, ListPageTotals>;

// The service's collections ("collection_archive"): one list for the process,
// no page size sent, page 1 shows the loading view and replaces the list, no
// busy overlay. The search text is read from `collectionArchiveSearchProvider`
// when a page is asked for, so a restarted list sends the new text. The list
// ends at an empty page or at the announced last page.
class CollectionArchiveNotifier {
public:
    static ListConfig listConfig();
    // With no fetcher, pages come from the service. The fetcher gets the
    // parameters with "s" already added.
    explicit CollectionArchiveNotifier(CollectionArchiveList::PageFetcher fetcher = {});

    CollectionArchiveList &obtain() { return _family.obtain(QString()); }
    CollectionArchiveList *find() const { return _family.find(QString()); }
    void invalidate() { _family.invalidate(QString()); }
    // Starts again from page 1 with the stored search text. A page still on
    // its way for the old text is dropped with the old list.
    CollectionArchiveList &refresh();

    // The parameters with "s" = `text` when it is not empty.
    static QueryParams withSearch(QueryParams params, const QString &text);
    static bool ended(const CollectionArchiveList &list) { return listEnded(list); }
    static QCoro::Task<void> fetchCollectionArchive(CollectionArchiveList &list) { return list.fetchData(); }
    static QCoro::Task<void> nextPage(CollectionArchiveList &list);

private:
    ListFamily<QString, CollectionArchiveDataModel::Result, ListPageTotals> _family;
};

CollectionArchiveNotifier &collectionArchiveNotifierProvider();
