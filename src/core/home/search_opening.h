#pragma once

#include "core/state/query_params.h"

#include <QString>

// What opening the search results screen needs: its parameter map, its
// title and which of its filters it shows.
struct SearchOpening {
    QueryParams params;
    QString title;
    bool genreFilter = false;
    bool imdbFilter = false;
    bool displayOrder = false;
    bool sortButtons = false;

    bool operator==(const SearchOpening &) const = default;
};
