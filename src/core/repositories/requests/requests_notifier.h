#pragma once

#include "core/repositories/requests/requests_data_model.h"
#include "core/state/list_family.h"
#include "core/state/query_params.h"

class StateContainer;

// The user's earlier title requests, one list per screen opening (keyed by
// the screen's own empty map, compared by identity): the first page of up to
// 20, loaded once with the busy overlay when the list is created; a short page
// marks it complete; there is no further paging. Invalidating reloads.
struct RequestsNotifier {
    explicit RequestsNotifier(StateContainer &container);
    static ListConfig listConfig();
    ListFamily<ParamsKey, RequestEntry> family;
};

ListFamily<ParamsKey, RequestEntry> &requestsNotifierProvider();
