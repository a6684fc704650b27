#pragma once

#include "core/account/verification_service.h"
#include "core/models/dashboard_data_model.h"
#include "core/state/query.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "ui/pages/dashboard/subscription_panel.h"
#include "ui/pages/dashboard/tickets_panel.h"

#include <QPushButton>
#include <QScrollArea>

class QVBoxLayout;

// The signed-in user's account overview: verification reminders, four
// counters, the subscription and tickets panels and the account's dates.
// Every opening reads the account record and the tickets afresh; while the
// record loads, and when it fails, the loading animation shows.
class DashboardPage : public QWidget {
    Q_OBJECT
public:
    explicit DashboardPage(QWidget *parent = nullptr);

    bool hasData() const { return _scroll != nullptr; }
    QPushButton *emailButton() const { return _emailButton; }
    QPushButton *mobileButton() const { return _mobileButton; }
    QList<QWidget *> counters() const { return _counters; }
    SubscriptionPanel *subscriptionPanel() const { return _subscription; }
    TicketsPanel *ticketsPanel() const { return _tickets; }

    // The verification flow of one kind, from the target dialog on.
    QCoro::Task<void> startVerification(VerificationKind kind);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _rebuild();
    QWidget *_buildContent(const DashboardDataModel &record);
    QWidget *_reminder(const QString &text, const QString &button, VerificationKind kind, QWidget *parent);
    QWidget *_counter(const QString &title, const std::optional<qint64> &value, const QString &icon,
                      const QString &screen, QWidget *parent);
    QWidget *_dateBox(const QString &title, const std::optional<QString> &date, QWidget *parent);

    Query<DashboardDataModel>::Watch _watch;
    QVBoxLayout *_layout;
    QPointer<QWidget> _shown;
    QPointer<QScrollArea> _scroll;
    QPointer<QPushButton> _emailButton;
    QPointer<QPushButton> _mobileButton;
    QList<QWidget *> _counters;
    QPointer<SubscriptionPanel> _subscription;
    QPointer<TicketsPanel> _tickets;
    std::optional<DashboardDataModel> _record;
    bool _opened = false;
};
