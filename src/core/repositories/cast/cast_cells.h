#pragma once

#include "core/state/state_cell.h"

#include <QString>

// The artists archive's app-wide choices, so the archive reopens with the
// last gender (0 all, 1 men, 2 women) and search text.
StateCell<int> &selectedCastArchiveGenderProvider();
StateCell<QString> &castArchiveSearchProvider();
