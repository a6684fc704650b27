#pragma once

#include "core/state/state_cell.h"

#include <QString>

// The collections and lists screens' app-wide cells: the collections search
// text, the kind chosen in the list dialog (0 movie, 1 series) and the type
// row of the watchlist ("", "movie" or "series").
StateCell<QString> &collectionArchiveSearchProvider();
StateCell<int> &selectedNewListTypeProvider();
StateCell<QString> &selectedWatchlistTypeProvider();
