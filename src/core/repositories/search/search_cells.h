#pragma once

#include "core/state/state_cell.h"

#include <QString>

// The search screens' app-wide cells: the type row of the search panel and
// the sort buttons of the results (shared with a person's page).
StateCell<QString> &selectedSearchFilterTypeProvider();
StateCell<int> &selectedCastDetailsSortProvider();
