#pragma once

#include "core/home/online_row_catalog.h"

#include <QWidget>

class QVBoxLayout;

// The watch-online screen: five fixed rows of titles that play online, each
// filled by its search. A row shows nothing while it loads and the empty
// view when its search fails or finds nothing.
class OnlinePage : public QWidget {
    Q_OBJECT
public:
    explicit OnlinePage(QWidget *parent = nullptr);

    // Rows whose search has ended (tests wait for all five).
    int finishedRows() const { return _finished; }

private:
    void _fill(int index, QWidget *slot, const OnlineRowSpec &spec);

    int _finished = 0;
};
