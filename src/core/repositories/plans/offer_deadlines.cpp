#include "core/repositories/plans/offer_deadlines.h"

#include "core/state/state_container.h"

#include <QtGlobal>

QDeadlineTimer OfferDeadlines::deadlineFor(const QString &planKey, qint64 seconds) {
    auto found = _deadlines.constFind(planKey);
    if (found != _deadlines.constEnd())
        return *found;
    // Far beyond any offer; keeps the millisecond product within 64 bits.
    constexpr qint64 longest = qint64(100) * 365 * 86400;
    const QDeadlineTimer deadline(qBound<qint64>(0, seconds, longest) * 1000, Qt::PreciseTimer);
    _deadlines.insert(planKey, deadline);
    return deadline;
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

OfferLeft OfferLeft::of(const QDeadlineTimer &deadline) {
    // A part of a second still left counts as a whole one, so the clock
    // shows the announced time first and 0 only when the offer is over.
    const qint64 ms = deadline.remainingTime();
    return ofSeconds(ms <= 0 ? 0 : (ms + 999) / 1000);
}
