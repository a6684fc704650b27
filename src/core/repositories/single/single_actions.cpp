/*
 * Sends the title page's two actions, marking and rating, and reduces each answer to a small
 * result. Both start from NoAnswer and change it only for a refusal or a completed action, so any
 * other outcome reads as no answer.
 */
#include "core/repositories/single/single_actions.h"

#include "core/api/end_points.h"
#include "core/api/service_action.h"
#include "core/repositories/single/single_page_rules.h"
#include "core/state/state_container.h"

namespace SingleActions {

QCoro::Task<MarkResult> toggleMark(QString titleId) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["id"] = titleId.toStdString();
    const ActionOutcome outcome = co_await ServiceAction::post(QString::fromLatin1(EndPoints::mark), std::move(body));
    MarkResult result;
    if (outcome.kind == ActionOutcome::Kind::Refused)
        result.kind = MarkResult::Kind::Refused;
    if (outcome.done()) {
        result.kind = MarkResult::Kind::Done;
        // Only the JSON boolean counts: a missing "mark", the number 1 or the text "true" all give
        // false.
        result.marked = outcome.data.value("mark", nlohmann::ordered_json()) == true;
        // Listeners are told before the awaiting caller resumes with the result.
        marksChanged().notify();
    }
    co_return result;
}

// The local struct gives this notifier a type of its own to be obtained by, apart from other
// notifiers in the container.
StateNotifier &marksChanged() {
    struct MarksChanged {
        StateNotifier notifier;
    };
    return StateContainer::instance().obtain<MarksChanged>().notifier;
}

QCoro::Task<RateResult> rateStar(QString titleId, int rate) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["id"] = titleId.toStdString();
    body["rate"] = rate;
    const ActionOutcome outcome =
        co_await ServiceAction::post(QString::fromLatin1(EndPoints::rateStar), std::move(body));
    RateResult result;
    if (outcome.kind == ActionOutcome::Kind::Refused) {
        result.kind = RateResult::Kind::Refused;
        result.message = outcome.message;
    } else if (outcome.done()) {
        result.kind = RateResult::Kind::Done;
        // Cleaned by the same rule as the rating cards, so "1200 رای" arrives as "1200" and can
        // replace a card's count directly.
        result.votes = SinglePageRules::cleanVotes(ServiceAction::textOf(outcome.data, "votes"));
        result.rate = ServiceAction::textOf(outcome.data, "rate");
    }
    co_return result;
}

} // namespace SingleActions
