#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QString>

// When each plan's limited offer ends, app-wide. The first card that shows
// an offer fixes its end (now plus the time the service announced); every
// later card of the same plan counts down to that same moment, so leaving
// and reopening the plans never starts an offer over. The deadline runs on
// the monotonic clock, so setting the system clock does not move it either.
class OfferDeadlines {
public:
    // The end of the offer of `planKey` that has `seconds` left now, unless
    // one is already known for it.
    QDeadlineTimer deadlineFor(const QString &planKey, qint64 seconds);
    bool has(const QString &planKey) const { return _deadlines.contains(planKey); }
    void clear() { _deadlines.clear(); }

private:
    QHash<QString, QDeadlineTimer> _deadlines;
};

OfferDeadlines &offerDeadlinesProvider();

// Time left on an offer in days, hours, minutes and whole seconds (all 0 once it is over).
struct OfferLeft {
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    static OfferLeft of(const QDeadlineTimer &deadline);
    static OfferLeft ofSeconds(qint64 seconds);
    bool isOver() const { return days == 0 && hours == 0 && minutes == 0 && seconds == 0; }
    bool operator==(const OfferLeft &) const = default;
};
