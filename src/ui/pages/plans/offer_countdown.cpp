/*
 * Shows the time left until a fixed deadline in four number labels. _refresh() works the remainder
 * out anew from the deadline on each tick, so late ticks add up to no error, and it alone starts
 * and stops the timer. The constructor calls it once the labels exist.
 */
#include "ui/pages/plans/offer_countdown.h"

#include "core/format/number_format.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

OfferCountdown::OfferCountdown(qint64 deadlineMs, QWidget *parent)
    : QWidget(parent), _deadline(deadlineMs), _timer(new QTimer(this)) {
    setObjectName(QStringLiteral("OfferCountdown"));
    setLayoutDirection(Qt::LeftToRight); // days first, on the left
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Builds one column, the number over its name, and returns only the number, which _refresh()
    // rewrites.
    auto unit = [&](const QString &name) {
        auto *column = new QVBoxLayout();
        column->setSpacing(0);
        auto *number = new QLabel(this);
        number->setTextFormat(Qt::PlainText);
        number->setAlignment(Qt::AlignCenter);
        StyleConstants::textTitle().applyTo(number);
        column->addWidget(number);
        auto *label = new QLabel(name, this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        StyleConstants::textCaptionSemiWhite().applyTo(label);
        column->addWidget(label);
        row->addLayout(column);
        return number;
    };
    row->addStretch(1);
    _days = unit(QStringLiteral("روز"));
    _hours = unit(QStringLiteral("ساعت"));
    _minutes = unit(QStringLiteral("دقیقه"));
    _seconds = unit(QStringLiteral("ثانیه"));
    _days->setObjectName(QStringLiteral("days"));
    _hours->setObjectName(QStringLiteral("hours"));
    _minutes->setObjectName(QStringLiteral("minutes"));
    _seconds->setObjectName(QStringLiteral("seconds"));
    row->addStretch(1);
    _timer->setInterval(250); // a second never shows late by more than a quarter
    connect(_timer, &QTimer::timeout, this, &OfferCountdown::_refresh);
    // Fills the labels at once and starts the timer, unless the deadline has passed.
    _refresh();
}

bool OfferCountdown::ticking() const { return _timer->isActive(); }

void OfferCountdown::_refresh() {
    const OfferLeft left = OfferLeft::until(_deadline);
    // True only in the constructor's call. A deadline already past can give a value equal to the
    // default _shown, and without this the labels would stay empty.
    const bool first = !_timer->isActive() && _days->text().isEmpty();
    if (first || !(left == _shown)) {
        _shown = left;
        _days->setText(formatPersianNumber(QString::number(left.days)));
        _hours->setText(formatPersianNumber(QString::number(left.hours)));
        _minutes->setText(formatPersianNumber(QString::number(left.minutes)));
        _seconds->setText(formatPersianNumber(QString::number(left.seconds)));
    }
    // Once over, the timer stops for good, as only its own ticks and the constructor lead here.
    if (left.isOver())
        _timer->stop();
    else if (!_timer->isActive())
        _timer->start();
}

#include "moc_offer_countdown.cpp"
