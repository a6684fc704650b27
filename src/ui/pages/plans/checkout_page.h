#pragma once

#include "core/repositories/plans/checkout_state.h"
#include "ui/controls/overlay_panel.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class TarnActionButton;
class TarnTextField;
class TomanAmount;

// The invoice of one plan and its payment ("صورت حساب"): a discount code,
// the choice of gateway, payment online through the service's web page (in
// the system's browser) or from the wallet. Every button that sends a
// request is disabled until its answer is in, so a double click sends once.
class CheckoutPage : public QWidget {
    Q_OBJECT
public:
    CheckoutPage(PlansDataModel::Plan plan, QList<PlansDataModel::Gateway> gateways, QString domainAppGateway,
                 QString vipPageMessageAfterSelectPlan, QWidget *parent = nullptr);

    const CheckoutState &state() const { return _state; }
    QLabel *banner() const { return _banner; }
    TarnTextField *codeField() const { return _code; }
    TarnActionButton *applyButton() const { return _apply; }
    QWidget *reductionRow() const { return _reductionRow; }
    TomanAmount *reduction() const { return _reduction; }
    TomanAmount *payable() const { return _payable; }
    TomanAmount *price() const { return _price; }
    QWidget *gatewayChooser() const { return _gatewayChooser; }
    QPushButton *gatewayBox() const { return _gatewayBox; }
    TarnActionButton *onlineButton() const { return _online; }
    TarnActionButton *walletButton() const { return _wallet; }
    OverlayPanel *gatewaySheet() const { return _sheet; }

    QCoro::Task<void> checkDiscount();
    QCoro::Task<void> payOnline();
    QCoro::Task<void> walletSubscriptionRequest();
    // Opens the bottom sheet of gateways.
    void openGatewaySheet();
    void chooseGateway(int index);

signals:
    // An action ended (its messages are shown); for tests and the tour.
    void actionFinished();

private:
    void _showAmounts();

    CheckoutState _state;
    QString _domainAppGateway;
    QLabel *_banner = nullptr;
    TomanAmount *_price = nullptr;
    TarnTextField *_code = nullptr;
    TarnActionButton *_apply = nullptr;
    QWidget *_reductionRow = nullptr;
    TomanAmount *_reduction = nullptr;
    TomanAmount *_payable = nullptr;
    QWidget *_gatewayChooser = nullptr;
    QPushButton *_gatewayBox = nullptr;
    TarnActionButton *_online = nullptr;
    TarnActionButton *_wallet = nullptr;
    QPointer<OverlayPanel> _sheet;
    bool _discountBusy = false;
    bool _walletBusy = false;
    bool _onlineBusy = false;
};
