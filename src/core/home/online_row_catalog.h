#pragma once

#include "core/home/search_opening.h"

#include <QList>
#include <QString>

// The watch-online screen's five fixed rows, each filled by a search.
struct OnlineRowSpec {
    QString title;
    QueryParams params;
    bool sortButtons = false; // its view-all shows the sort buttons too
};

class OnlineRowCatalog {
public:
    OnlineRowCatalog() = delete;

    static QList<OnlineRowSpec> rows();
    // What the row's "مشاهده همه" opens.
    static SearchOpening viewAll(const OnlineRowSpec &row);
};
