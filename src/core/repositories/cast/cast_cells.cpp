/*
 * Holds the archive's gender and search cells in one shared object, so both accessors return
 * references to live state, not copies.
 */
#include "core/repositories/cast/cast_cells.h"

#include "core/state/state_container.h"

namespace {
struct CastCells {
    StateCell<int> gender{0};
    StateCell<QString> search{QString()};
};
} // namespace

StateCell<int> &selectedCastArchiveGenderProvider() {
    return StateContainer::instance().obtain<CastCells>().gender;
}

StateCell<QString> &castArchiveSearchProvider() {
    return StateContainer::instance().obtain<CastCells>().search;
}
