#pragma once

#include "core/repositories/plans/offer_deadlines.h"

#include <QDeadlineTimer>
#include <QWidget>

class QLabel;
class QTimer;

// The time left on a plan's offer: days, hours, minutes and seconds from left
// to right, counting down to zero towards a fixed deadline.
class OfferCountdown : public QWidget {
    Q_OBJECT
public:
    OfferCountdown(QDeadlineTimer deadline, QWidget *parent = nullptr);

    OfferLeft shown() const { return _shown; }
    QDeadlineTimer deadline() const { return _deadline; }
    bool ticking() const;

private:
    void _refresh();

    QDeadlineTimer _deadline;
    OfferLeft _shown;
    QTimer *_timer;
    QLabel *_days;
    QLabel *_hours;
    QLabel *_minutes;
    QLabel *_seconds;
};
