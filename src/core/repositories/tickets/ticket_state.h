#pragma once

#include "core/state/state_cell.h"

// The department last chosen for a new ticket: 0 finance and sales, 1 support
// and technical. App-wide, so the next dialog opens with it.
struct TicketState {
    StateCell<int> selectedTicketDepartment{0};
};
StateCell<int> &selectedTicketDepartmentProvider();
