/*
 * Keeps the three cells together in one struct held by the state container; each accessor obtains
 * that struct and returns a reference to its own cell, so callers share one value.
 */
#include "core/repositories/collections/collection_cells.h"

#include "core/state/state_container.h"

namespace {
struct CollectionCells {
    StateCell<QString> archiveSearch{QString()};
    StateCell<int> newListType{0};
    StateCell<QString> watchlistType{QString()};
};
} // namespace

StateCell<QString> &collectionArchiveSearchProvider() {
    return StateContainer::instance().obtain<CollectionCells>().archiveSearch;
}

StateCell<int> &selectedNewListTypeProvider() {
    return StateContainer::instance().obtain<CollectionCells>().newListType;
}

StateCell<QString> &selectedWatchlistTypeProvider() {
    return StateContainer::instance().obtain<CollectionCells>().watchlistType;
}
