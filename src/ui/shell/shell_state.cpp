/*
 * Hands out the cells of the one ShellState obtained from the state container, so a caller of a
 * short accessor works on the same cells as a caller of shellState().
 */
#include "ui/shell/shell_state.h"

#include "core/state/state_container.h"

ShellState &shellState() { return StateContainer::instance().obtain<ShellState>(); }
StateCell<bool> &openingMenuProvider() { return shellState().openingMenu; }
StateCell<bool> &searchOpenedProvider() { return shellState().searchOpened; }
StateCell<bool> &showCategoriesWidgetProvider() { return shellState().showCategoriesWidget; }
StateCell<int> &downloadQueueCountProvider() { return shellState().downloadQueueCount; }
