/*
 * Loads a user profile by posting the caller's parameter map to the service. The family held by
 * the provider is built on fetchUserProfile, which either yields a parsed model or throws
 * QueryFailure.
 */
#include "core/repositories/profile/user_profile_provider.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

QCoro::Task<UserProfileDataModel> fetchUserProfile(ParamsKey params) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // Values go out as strings whatever they mean, so an id of 42 is sent as "42". params must
    // point to a map.
    for (auto it = params->cbegin(); it != params->cend(); ++it)
        body[it.key().toStdString()] = it.value().toStdString();
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data = co_await api.postHTTP(QString::fromLatin1(EndPoints::profile), std::move(body));
    if (!data.is_object())
        throw QueryFailure(QStringLiteral("Failed to load user profile"));
    co_return UserProfileDataModel::fromJson(data);
}

UserProfileProvider::UserProfileProvider(StateContainer &) : family(&fetchUserProfile, QueryOptions{true}) {}

QueryFamily<ParamsKey, UserProfileDataModel> &userProfileProvider() {
    return StateContainer::instance().obtain<UserProfileProvider>().family;
}
