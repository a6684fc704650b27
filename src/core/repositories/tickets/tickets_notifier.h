#pragma once

#include "core/models/ticket_data_model.h"
#include "core/state/list_family.h"

class StateContainer;

// The user's support tickets, one list per filter text (the screens use the
// empty one): the first page of up to 100 tickets, loaded once with the busy
// overlay when the list is created; invalidating it reloads. Dropped with the
// rest of the account data at sign-in and logout.
struct TicketsNotifier {
    explicit TicketsNotifier(StateContainer &container);
    static ListConfig listConfig();
    ListFamily<QString, Ticket> family;
};

ListFamily<QString, Ticket> &ticketsNotifierProvider();
