/*
 * Keeps two shared choices of the search screens in one struct held by the state container, so
 * every caller sees the same cells.
 */
#include "core/repositories/search/search_cells.h"

#include "core/state/state_container.h"

namespace {
struct SearchCells {
    StateCell<QString> filterType{QString()};
    StateCell<int> castDetailsSort{0};
};
} // namespace

StateCell<QString> &selectedSearchFilterTypeProvider() {
    return StateContainer::instance().obtain<SearchCells>().filterType;
}

StateCell<int> &selectedCastDetailsSortProvider() {
    return StateContainer::instance().obtain<SearchCells>().castDetailsSort;
}
