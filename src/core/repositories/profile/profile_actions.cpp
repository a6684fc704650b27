/*
 * Turns the profile editor's values into request bodies and posts them. The editor takes a
 * starting set of values with fromRecord, keeps it, and hands it with the edited set to
 * profileBody, which compares the two field by field. That body or the one from passwordBody then
 * goes through save, whose outcome the caller reads.
 */
#include "core/repositories/profile/profile_actions.h"

#include "core/api/end_points.h"
#include "core/state/state_container.h"

using Json = nlohmann::ordered_json;

ProfileEditValues ProfileEditValues::fromRecord(const DashboardDataModel &record) {
    ProfileEditValues v;
    v.displayName = record.displayName.value_or(QString());
    v.email = record.email.value_or(QString());
    v.mobile = record.mobile.value_or(QString());
    v.age = record.age ? QString::number(*record.age) : QString();
    v.gender = record.userGender == QStringLiteral("2") ? 1 : 0;
    // An absent flag counts as public: no value gives 1, 0 gives 0, and any other number gives 1.
    v.visibility = record.profile ? (*record.profile == 0 ? 0 : 1) : 1;
    return v;
}

namespace ProfileActions {

Json profileBody(const ProfileEditValues &start, const ProfileEditValues &now) {
    Json body = Json::object();
    body["target"] = "profile";
    if (now.displayName != start.displayName)
        body["display_name"] = now.displayName.toStdString();
    if (now.email != start.email)
        body["email"] = now.email.toStdString();
    if (now.mobile != start.mobile)
        body["mobile"] = now.mobile.toStdString();
    if (now.gender != start.gender)
        body["user_gender"] = now.gender == 1 ? 2 : 1;
    if (now.visibility != start.visibility)
        body["profile"] = now.visibility == 0 ? 0 : 1;
    // Both sides are trimmed, so "30 " against "30" is no change. An emptied field or "abc" does
    // differ but fails the conversion, so the body carries no "age" at all.
    if (now.age.trimmed() != start.age.trimmed()) {
        bool isInteger = false;
        const qlonglong age = now.age.trimmed().toLongLong(&isInteger);
        if (isInteger)
            body["age"] = age;
    }
    return body;
}

Json passwordBody(const QString &oldPassword, const QString &newPassword, const QString &repeated) {
    Json body = Json::object();
    body["target"] = "password";
    body["old_password"] = oldPassword.toStdString();
    body["new_password"] = newPassword.toStdString();
    body["new_password2"] = repeated.toStdString();
    return body;
}

QCoro::Task<ActionOutcome> save(Json body) {
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::userInfoSave), std::move(body));
}

} // namespace ProfileActions

StateCell<int> &selectedEditProfileGenderProvider() {
    return StateContainer::instance().obtain<ProfileEditState>().selectedEditProfileGender;
}
