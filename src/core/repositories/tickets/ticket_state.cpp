/*
 * Reaches the department choice through the state container, so all callers share one cell.
 */
#include "core/repositories/tickets/ticket_state.h"

#include "core/state/state_container.h"

StateCell<int> &selectedTicketDepartmentProvider() {
    return StateContainer::instance().obtain<TicketState>().selectedTicketDepartment;
}
