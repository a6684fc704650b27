#pragma once

#include "core/api/service_action.h"
#include "core/repositories/requests/requests_data_model.h"
#include "core/state/state_cell.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace RequestActions {
// Category 0 is a movie ("movie"), 1 a series ("series").
QString categoryType(int category);

// A checked request: the trimmed title and the year in Latin digits.
struct CheckedRequest {
    QString title;
    QString year;
};
// The title must not be blank and the year must be four digits (Persian,
// Arabic-Indic or Latin; surrounding spaces ignored). `error` holds the
// message to show when the input is not good.
std::optional<CheckedRequest> checkRequest(const QString &title, const QString &year, QString *error);
// The text with every Persian or Arabic-Indic digit written as a Latin one.
QString latinDigits(const QString &text);

// POSTs "user_can_request" (the API client fills in the user and token).
QCoro::Task<RequestPermission> checkFormAvailability();
// POSTs "user_request_submit" with the busy overlay.
QCoro::Task<ActionOutcome> submitRequest(QString title, QString year, int category);
} // namespace RequestActions

// The request form's category, app-wide: 0 movie, 1 series.
struct RequestFormState {
    StateCell<int> selectedRequestDepartment{0};
};
StateCell<int> &selectedRequestDepartmentProvider();
