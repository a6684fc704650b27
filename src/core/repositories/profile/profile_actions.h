#pragma once

#include "core/api/service_action.h"
#include "core/models/dashboard_data_model.h"
#include "core/state/state_cell.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>

// The profile editor's values: the field texts and the two choices
// (gender 0 male, 1 female; visibility 0 private, 1 public).
struct ProfileEditValues {
    QString displayName;
    QString email;
    QString mobile;
    QString age;
    int gender = 0;
    int visibility = 1;

    // What the editor starts from: the account record's values, the gender
    // from its "user_gender" ("2" female, anything else male).
    static ProfileEditValues fromRecord(const DashboardDataModel &record);
    bool operator==(const ProfileEditValues &) const = default;
};

namespace ProfileActions {
// The "user_info_save" body for the profile: "target" "profile" and only the
// fields that differ from where the editor started, so a save never changes
// what the user did not touch. "age" goes only when the field holds an
// integer after trimming, as that integer; "user_gender" is 1 (male) or 2
// (female); "profile" 0 or 1.
nlohmann::ordered_json profileBody(const ProfileEditValues &start, const ProfileEditValues &now);
nlohmann::ordered_json passwordBody(const QString &oldPassword, const QString &newPassword,
                                    const QString &repeated);

// Posts a body to "user_info_save" with the busy overlay.
QCoro::Task<ActionOutcome> save(nlohmann::ordered_json body);
} // namespace ProfileActions

// The editor's gender choice, app-wide: 0 male, 1 female.
struct ProfileEditState {
    StateCell<int> selectedEditProfileGender{0};
};
StateCell<int> &selectedEditProfileGenderProvider();
