#pragma once

#include "core/state/state_notifier.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// The title page's actions at the service; each shows the busy overlay.
namespace SingleActions {

struct MarkResult {
    enum class Kind { NoAnswer, Refused, Done } kind = Kind::NoAnswer;
    bool marked = false; // the answer's "mark" was the JSON value true
};
// POST "mark" {"id"}: toggles the title on the watch list.
QCoro::Task<MarkResult> toggleMark(QString titleId);
// Told whenever the service accepted a toggle: the watch list changed.
StateNotifier &marksChanged();

struct RateResult {
    enum class Kind { NoAnswer, Refused, Done } kind = Kind::NoAnswer;
    QString message; // "error_message" when refused
    QString votes;   // "votes" as text, "رای" and blanks removed
    QString rate;    // "rate" as text
};
// POST "rate_star" {"id", "rate"}.
QCoro::Task<RateResult> rateStar(QString titleId, int rate);

} // namespace SingleActions
