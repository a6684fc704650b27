#pragma once

#include "core/state/state_cell.h"

#include <QString>

// The landing shell's app-wide cells; they keep their values while the
// process lives (also across app restarts).

struct ShellState {
    StateCell<bool> openingMenu{true};       // side menu expanded
    StateCell<bool> searchOpened{false};     // the search panel is shown
    StateCell<bool> showCategoriesWidget{false};
    StateCell<int> downloadQueueCount{0};    // downloads waiting in the queue
};

ShellState &shellState();
StateCell<bool> &openingMenuProvider();
StateCell<bool> &searchOpenedProvider();
StateCell<bool> &showCategoriesWidgetProvider();
StateCell<int> &downloadQueueCountProvider();

