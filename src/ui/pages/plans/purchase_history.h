#pragma once

#include <QWidget>

class HistorySection;

// "سوابق خرید" from the account menu: every subscription purchase above,
// every wallet charge below, each in half of the height.
class PurchaseHistory : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseHistory(QWidget *parent = nullptr);
    HistorySection *subscriptions() const { return _subscriptions; }
    HistorySection *walletCharges() const { return _walletCharges; }

private:
    HistorySection *_subscriptions;
    HistorySection *_walletCharges;
};
