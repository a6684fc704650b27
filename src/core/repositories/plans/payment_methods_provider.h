#pragma once

#include "core/repositories/plans/payment_methods_data_model.h"
#include "core/state/query.h"

#include <QCoro/QCoroTask>

class StateContainer;

// The wallet's payment methods, app-wide, fetched once ("wallet_charge_methods"
// with an empty body) until invalidated; a new payment address invalidates
// it. Sign-in and logout drop it with the rest of the account data.
struct PaymentMethodsProvider {
    explicit PaymentMethodsProvider(StateContainer &container);
    Query<PaymentMethodsList> query;
};

Query<PaymentMethodsList> &paymentMethodsProvider();

// Data other than a JSON object fails with "Failed to load payment methods".
QCoro::Task<PaymentMethodsList> fetchPaymentMethods();
