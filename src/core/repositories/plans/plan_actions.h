#pragma once

#include "core/api/service_action.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// The payment actions at the service. Each shows the busy overlay while it
// runs; the texts go out as typed and the service checks them.
namespace PlanActions {
// "check_discount" with "plan_id" and "code".
QCoro::Task<ActionOutcome> checkDiscount(QString planId, QString code);
// What an accepted discount code gives: the answer's "amount_pay" and
// "percent" read as whole numbers (0 when they are not).
struct DiscountTerms {
    qint64 amount = 0;
    qint64 percent = 0;
};
DiscountTerms discountTerms(const ActionOutcome &outcome);
// "wallet_subscription" with "plan" and "discount".
QCoro::Task<ActionOutcome> walletSubscription(QString planId, QString code);
// The messages of a refused wallet purchase, each shown in its own bar: the
// service's reason ("error_message", else its "message") and then its "help",
// leaving out those that are absent or blank. Empty when the service gave none.
QStringList refusalMessages(const ActionOutcome &outcome);
// "wallet_create_address" with "method".
QCoro::Task<ActionOutcome> createAddress(QString method);
// "wallet_payeer_submit" with "payeer_transaction".
QCoro::Task<ActionOutcome> submitPayeer(QString transaction);
// The stored user id as text ("0" when none is stored).
QCoro::Task<QString> storedUserId();
} // namespace PlanActions
