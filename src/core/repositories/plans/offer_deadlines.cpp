#include "core/repositories/plans/offer_deadlines.h"

#include "core/state/state_container.h"

#include <QDateTime>
#include <QtGlobal>

namespace {
// Far beyond any offer; keeps every sum and product in milliseconds within 64 bits.
constexpr qint64 kLongestSeconds = qint64(100) * 365 * 86400;
} // namespace

qint64 OfferDeadlines::deadlineFor(const QString &planKey, qint64 seconds, qint64 nowMs) {
    auto found = _deadlines.constFind(planKey);
    if (found != _deadlines.constEnd())
        return *found;
    const qint64 deadline = nowMs + qBound<qint64>(0, seconds, kLongestSeconds) * 1000;
    _deadlines.insert(planKey, deadline);
    return deadline;
}

qint64 OfferDeadlines::deadlineFor(const QString &planKey, qint64 seconds) {
    return deadlineFor(planKey, seconds, QDateTime::currentMSecsSinceEpoch());
}

OfferDeadlines &offerDeadlinesProvider() { return StateContainer::instance().obtain<OfferDeadlines>(); }

OfferLeft OfferLeft::ofSeconds(qint64 seconds) {
    OfferLeft left;
    if (seconds <= 0)
        return left;
    left.days = seconds / 86400;
    left.hours = seconds % 86400 / 3600;
    left.minutes = seconds % 3600 / 60;
    left.seconds = seconds % 60;
    return left;
}

OfferLeft OfferLeft::until(qint64 deadlineMs, qint64 nowMs) {
    // A part of a second still left counts as a whole one, so the clock
    // shows the announced time first and 0 only when the offer is over.
    if (deadlineMs <= nowMs)
        return {};
    const qint64 ms = deadlineMs - nowMs;
    return ofSeconds(ms / 1000 + (ms % 1000 != 0 ? 1 : 0));
}

OfferLeft OfferLeft::until(qint64 deadlineMs) { return until(deadlineMs, QDateTime::currentMSecsSinceEpoch()); }
