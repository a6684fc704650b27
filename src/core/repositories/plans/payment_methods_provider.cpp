/*
 * Fetches the wallet's payment methods with an empty request and holds them in one query kept by
 * the state container. A wrong answer and a parse error both leave fetchPaymentMethods as
 * exceptions, with no fallback list.
 */
#include "core/repositories/plans/payment_methods_provider.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/repositories/plans/plans_account_order.h"
#include "core/state/state_container.h"

QCoro::Task<PaymentMethodsList> fetchPaymentMethods() {
    ApiBaseCore api = co_await ApiBaseCore::create();
    const nlohmann::ordered_json data =
        co_await api.postHTTP(QString::fromLatin1(EndPoints::walletChargeMethods), nlohmann::ordered_json::object());
    // Tested before parsing, so an answer that is no object fails with this text and not with a
    // parse error about "list".
    if (!data.is_object())
        throw QueryFailure(QStringLiteral("Failed to load payment methods"));
    PaymentMethodsList list = PaymentMethodsList::fromJson(data);
    co_return PaymentMethodsList(list);
}

PaymentMethodsProvider::PaymentMethodsProvider(StateContainer &container) : query(&fetchPaymentMethods) {
    // The query is only invalidated, not replaced, so references from paymentMethodsProvider stay
    // usable.
    container.registerAccountState(PlansAccountOrder::paymentMethods, [this] { query.invalidate(); });
}

Query<PaymentMethodsList> &paymentMethodsProvider() {
    return StateContainer::instance().obtain<PaymentMethodsProvider>().query;
}
