#pragma once

#include "core/repositories/plans/offer_deadlines.h"

#include <QWidget>

class QLabel;
class QTimer;

// The time left on a plan's offer: days, hours, minutes and seconds from left
// to right, counting down to zero towards a fixed moment on the wall clock
// (milliseconds since the epoch), so it is right again at once after the
// machine wakes from sleep.
class OfferCountdown : public QWidget {
    Q_OBJECT
public:
    OfferCountdown(qint64 deadlineMs, QWidget *parent = nullptr);

    OfferLeft shown() const { return _shown; }
    qint64 deadline() const { return _deadline; }
    bool ticking() const;

private:
    void _refresh();

    qint64 _deadline;
    OfferLeft _shown;
    QTimer *_timer;
    QLabel *_days;
    QLabel *_hours;
    QLabel *_minutes;
    QLabel *_seconds;
};
