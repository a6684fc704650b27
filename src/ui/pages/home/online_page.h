#pragma once

#include "core/home/online_row_catalog.h"
#include "core/repositories/search/complex_search_notifier.h"

#include <vector>

#include <QWidget>

class QVBoxLayout;

// The watch-online screen: five fixed rows of titles that play online, each
// filled by the search list of its parameter map (the one "مشاهده همه" goes on
// paging). A row shows nothing while it loads and the empty view when its
// search fails or finds nothing.
class OnlinePage : public QWidget {
    Q_OBJECT
public:
    explicit OnlinePage(QWidget *parent = nullptr);

    // Rows whose search has ended (tests wait for all five).
    int finishedRows() const { return _finished; }

private:
    struct Row {
        QWidget *slot = nullptr;
        OnlineRowSpec spec;
        SearchList *list = nullptr;
        SearchList::Watch watch;
        bool shown = false;
    };
    void _show(Row &row);

    std::vector<Row> _rows;
    int _finished = 0;
};
