#pragma once

#include "core/repositories/cast/cast_archive_data_model.h"
#include "core/state/list_family.h"

#include <QCoro/QCoroTask>

// What the last page of a paged list said about the end.
struct CastArchiveTotals {
    std::optional<qint64> totalpage;
    int pageCount = 0; // entries on the last page fetched
    bool operator==(const CastArchiveTotals &) const = default;
};

using CastArchiveList = ListController<CastArchiveDataModel::ListElement, CastArchiveTotals>;

// The artists archive: one list per gender key ("0", "1", "2"), kept for the
// process. Pages are appended with the busy overlay; the search text is read
// when a page is asked for, so a list restarted after a new search sends it.
// The list ends at an empty page or at the last page the service announced,
// so scrolling at the bottom does not ask for empty pages forever.
class CastArchiveNotifier {
public:
    static ListConfig listConfig();
    // With no fetcher, pages come from the service.
    explicit CastArchiveNotifier(CastArchiveList::PageFetcher fetcher = {});

    CastArchiveList &obtain(const QString &gender) { return _family.obtain(gender); }
    CastArchiveList *find(const QString &gender) const { return _family.find(gender); }
    // Drops the gender's items and fetches page 1 again (a new search text).
    CastArchiveList &restart(const QString &gender);

    static bool ended(const CastArchiveList &list);
    // The next page unless the list has ended.
    static QCoro::Task<void> nextPage(CastArchiveList &list);

    // The request body of a page: "gender", "page" and "s" when not empty.
    static nlohmann::ordered_json body(const QueryParams &params, const QString &search);

private:
    ListFamily<QString, CastArchiveDataModel::ListElement, CastArchiveTotals> _family;
};

CastArchiveNotifier &castArchiveNotifierProvider();
