#pragma once

#include "core/repositories/cast/cast_archive_data_model.h"
#include "core/state/list_family.h"

#include <QCoro/QCoroTask>

#include <tuple>

// What the last page of a paged list said about the end.
struct CastArchiveTotals {
    std::optional<qint64> totalpage;
    int pageCount = 0; // entries on the last page fetched
    bool operator==(const CastArchiveTotals &) const = default;
};

using CastArchiveList = ListController<CastArchiveDataModel::ListElement, CastArchiveTotals>;

// Which artists a list holds: a gender key ("0", "1", "2") and a search text.
struct CastArchiveKey {
    QString gender;
    QString text;
    bool operator==(const CastArchiveKey &) const = default;
    bool operator<(const CastArchiveKey &other) const {
        return std::tie(gender, text) < std::tie(other.gender, other.text);
    }
};

// The artists archive: one list per gender and search text, kept for the
// process, so a list never mixes pages of two searches. Pages are appended
// with the busy overlay. The list ends at an empty page or at the last page
// the service announced, so scrolling at the bottom does not ask for empty
// pages forever.
class CastArchiveNotifier {
public:
    static ListConfig listConfig();
    // The list's own keys: "gender" and "s" when the text is not empty.
    static QueryParams ownKeys(const CastArchiveKey &key);
    // With no fetcher, pages come from the service.
    explicit CastArchiveNotifier(CastArchiveList::PageFetcher fetcher = {});

    CastArchiveList &obtain(const CastArchiveKey &key) { return _family.obtain(key); }
    CastArchiveList *find(const CastArchiveKey &key) const { return _family.find(key); }
    // Drops the list's items and fetches page 1 again (the search asked anew).
    CastArchiveList &restart(const CastArchiveKey &key);

    static bool ended(const CastArchiveList &list);
    // The next page unless the list has ended.
    static QCoro::Task<void> nextPage(CastArchiveList &list);

    // The request body of a page: "gender", "page" and "s" when not empty.
    static nlohmann::ordered_json body(const QueryParams &params);

private:
    ListFamily<CastArchiveKey, CastArchiveDataModel::ListElement, CastArchiveTotals> _family;
};

CastArchiveNotifier &castArchiveNotifierProvider();
