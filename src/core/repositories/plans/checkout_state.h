#pragma once

#include "core/repositories/plans/money.h"
#include "core/repositories/plans/plans_data_model.h"

#include <QList>
#include <QString>

// What the checkout of one plan decides, apart from its widgets: the chosen
// gateway, the discount code and the discount applied to it, and the amounts
// of the invoice. It lives as long as the checkout screen.
class CheckoutState {
public:
    CheckoutState(PlansDataModel::Plan plan, QList<PlansDataModel::Gateway> gateways);

    const PlansDataModel::Plan &plan() const { return _plan; }
    const QList<PlansDataModel::Gateway> &gateways() const { return _gateways; }

    // The chooser is shown unless there is exactly one gateway.
    bool showsGatewayChooser() const { return _gateways.size() != 1; }
    int selectedGateway() const { return _selected; }
    // Ignores an index outside the list.
    void selectGateway(int index);
    // The chosen gateway's name, "درگاه پیشفرض" when it has none (or there is no gateway).
    QString selectedGatewayName() const;
    QString selectedGatewayKey() const;

    const QString &code() const { return _code; }
    // A new code text. A discount applied to an earlier code no longer holds:
    // it is cleared, so the invoice never shows a price that the code being
    // sent does not earn.
    void setCode(const QString &code);

    bool discountApplied() const { return _applied; }
    Money::Discount discount() const { return _discount; }
    // The service accepted the code: `amount` × `percent` ÷ 100 off, from
    // scratch (applying again does not add up).
    void applyDiscount(qint64 amount, qint64 percent);

    // The invoice's price: `amount_pay` when `amount_old` is "0", else `amount_old`.
    QString priceText() const;
    bool showsReduction() const;
    // "تخفیف:": the plan's reduction (plus the applied discount).
    QString reductionText() const;
    // "قابل پرداخت:": what is paid (minus the applied discount).
    QString payableText() const;

private:
    PlansDataModel::Plan _plan;
    QList<PlansDataModel::Gateway> _gateways;
    int _selected = 0;
    QString _code;
    bool _applied = false;
    Money::Discount _discount;
};
