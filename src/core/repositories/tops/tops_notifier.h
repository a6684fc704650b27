#pragma once

#include "core/repositories/tops/tops_data_model.h"
#include "core/state/list_family.h"

#include <QCoro/QCoroTask>

// What the last chart page said about the end.
struct TopsTotals {
    std::optional<qint64> totalpage;
    int pageCount = 0; // entries on the last page fetched
    bool operator==(const TopsTotals &) const = default;
};

using TopsList = ListController<TopsDataModel::ListElement, TopsTotals>;

// The ranked charts ("top"), one list per action name, 25 a page, appended,
// with the busy overlay. A chart ends at an empty page or at the last page
// the service announced.
class TopsNotifier {
public:
    static constexpr int pageSize = 25;
    static ListConfig listConfig();
    // With no fetcher, pages come from the service.
    explicit TopsNotifier(TopsList::PageFetcher fetcher = {});

    TopsList &obtain(const QString &action) { return _family.obtain(action); }
    TopsList *find(const QString &action) const { return _family.find(action); }
    void invalidate(const QString &action) { _family.invalidate(action); }

    static bool ended(const TopsList &list);
    static QCoro::Task<void> nextPage(TopsList &list);

private:
    ListFamily<QString, TopsDataModel::ListElement, TopsTotals> _family;
};

TopsNotifier &topsNotifierProvider();
