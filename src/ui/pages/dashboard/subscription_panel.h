#pragma once

#include "core/account/dashboard_rules.h"
#include "core/models/dashboard_data_model.h"

#include <QDateTime>
#include <QWidget>

class QLabel;
class QTimer;
class QVariantAnimation;

// A radial gauge from 0 to 100: a dark track and a pink arc with round ends
// from 0 to the value, drawn in over a second, with a dot at the arc's end.
class SubscriptionGauge : public QWidget {
    Q_OBJECT
public:
    explicit SubscriptionGauge(int value, QWidget *parent = nullptr);
    int value() const { return _value; }
    QSize sizeHint() const override { return {300, 300}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _value;
    QVariantAnimation *_fill;
};

// Days, hours and minutes left until a fixed end time, refreshed as time passes.
class SubscriptionCountdown : public QWidget {
    Q_OBJECT
public:
    explicit SubscriptionCountdown(const QDateTime &end, QWidget *parent = nullptr);
    QDateTime end() const { return _end; }
    DashboardRules::Remaining shown() const { return _shown; }

private:
    void _refresh();

    QDateTime _end;
    DashboardRules::Remaining _shown;
    QLabel *_days;
    QLabel *_hours;
    QLabel *_minutes;
    QTimer *_timer;
};

// The subscription panel of the dashboard: the gauge with the expiry and the
// countdown while a subscription is active, otherwise the offer to buy one.
class SubscriptionPanel : public QWidget {
    Q_OBJECT
public:
    explicit SubscriptionPanel(const DashboardDataModel &record, QWidget *parent = nullptr);
    bool showsActive() const { return _active; }
    SubscriptionCountdown *countdown() const { return _countdown; }

private:
    void _buildActive(const DashboardDataModel &record);
    void _buildInactive();

    bool _active;
    SubscriptionCountdown *_countdown = nullptr;
};
