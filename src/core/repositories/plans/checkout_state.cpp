/*
 * Keeps the choices made in one checkout and derives the invoice texts from them at each call
 * instead of storing them. The code is set first, then applyDiscount records what it earned;
 * setting a different code afterwards throws that away. The reduction and payable texts start from
 * the plan's own amounts and add or subtract the discount.
 */
#include "core/repositories/plans/checkout_state.h"

CheckoutState::CheckoutState(PlansDataModel::Plan plan, QList<PlansDataModel::Gateway> gateways)
    : _plan(std::move(plan)), _gateways(std::move(gateways)) {}

void CheckoutState::selectGateway(int index) {
    // With this check and a start at 0 the index is never negative, so the getters only compare it
    // with the size, which also covers an empty list.
    if (index >= 0 && index < _gateways.size())
        _selected = index;
}

QString CheckoutState::selectedGatewayName() const {
    if (_selected < _gateways.size() && _gateways[_selected].name)
        return *_gateways[_selected].name;
    return QStringLiteral("درگاه پیشفرض");
}

QString CheckoutState::selectedGatewayKey() const {
    return _selected < _gateways.size() ? _gateways[_selected].key.value_or(QString()) : QString();
}

void CheckoutState::setCode(const QString &code) {
    if (code == _code)
        return;
    _code = code;
    _applied = false;
    _discount = {};
}

void CheckoutState::applyDiscount(qint64 amount, qint64 percent) {
    _applied = true;
    _discount = Money::discountOf(amount, percent);
}

QString CheckoutState::priceText() const {
    return Money::display(_plan.hasOldPrice() ? _plan.amountOld : _plan.amountPay);
}

bool CheckoutState::showsReduction() const {
    return _plan.amountKasr.value_or(QStringLiteral("0")) != QStringLiteral("0") || (_applied && !_discount.isZero());
}

// A plan reduction of "-20000" with 10 per cent off 80000 applied loses its minus and becomes
// 20000 + 8000 = 28000. If the text cannot be parsed or the sum does not fit, the text itself is
// returned without its minus.
QString CheckoutState::reductionText() const {
    const QString kasr = Money::withoutMinus(_plan.amountKasr.value_or(QStringLiteral("0")));
    if (!_applied)
        return Money::display(kasr);
    const std::optional<qint64> base = Money::parse(kasr);
    const std::optional<qint64> total = base ? Money::plus(*base, _discount) : std::nullopt;
    return total ? Money::display(*total) : kasr;
}

QString CheckoutState::payableText() const {
    const QString pay = Money::withoutMinus(_plan.amountPay.value_or(QStringLiteral("0")));
    if (!_applied)
        return Money::display(pay);
    const std::optional<qint64> base = Money::parse(pay);
    // For 80000 to pay and 10 per cent off 80000 this is 72000.
    const std::optional<qint64> total = base ? Money::minus(*base, _discount) : std::nullopt;
    return total ? Money::display(*total) : pay;
}
