#pragma once

#include "core/repositories/profile/profile_data_model.h"
#include "core/state/query_family.h"
#include "core/state/query_params.h"

#include <QCoro/QCoroTask>

class StateContainer;

// Public profiles, one query per parameter map ({"id": user id}). Maps are
// compared by identity: each opening of a profile screen makes its own map,
// so it fetches afresh, while one screen fetches once. A query goes when its
// screen stops watching it.
struct UserProfileProvider {
    explicit UserProfileProvider(StateContainer &container);
    QueryFamily<ParamsKey, UserProfileDataModel> family;
};

QueryFamily<ParamsKey, UserProfileDataModel> &userProfileProvider();

// POSTs "profile" with the map; data that is not a JSON object fails with
// "Failed to load user profile".
QCoro::Task<UserProfileDataModel> fetchUserProfile(ParamsKey params);
