#pragma once

#include <QHash>
#include <QString>

// When each plan's limited offer ends, app-wide. The first card that shows
// an offer fixes its end (now plus the time the service announced); every
// later card of the same plan counts down to that same moment, so leaving
// and reopening the plans never starts an offer over. The end is a moment
// on the wall clock (milliseconds since the epoch), so the time the machine
// spends asleep counts as time that has passed.
class OfferDeadlines {
public:
    // The end of the offer of `planKey` that has `seconds` left at `nowMs`,
    // unless one is already known for it.
    qint64 deadlineFor(const QString &planKey, qint64 seconds, qint64 nowMs);
    qint64 deadlineFor(const QString &planKey, qint64 seconds);
    bool has(const QString &planKey) const { return _deadlines.contains(planKey); }
    void clear() { _deadlines.clear(); }

private:
    QHash<QString, qint64> _deadlines;
};

OfferDeadlines &offerDeadlinesProvider();

// Time left on an offer in days, hours, minutes and whole seconds (all 0 once it is over).
struct OfferLeft {
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    // Left at `nowMs` until `deadlineMs` (both milliseconds since the epoch).
    static OfferLeft until(qint64 deadlineMs, qint64 nowMs);
    // Left now, by the wall clock.
    static OfferLeft until(qint64 deadlineMs);
    static OfferLeft ofSeconds(qint64 seconds);
    bool isOver() const { return days == 0 && hours == 0 && minutes == 0 && seconds == 0; }
    bool operator==(const OfferLeft &) const = default;
};
