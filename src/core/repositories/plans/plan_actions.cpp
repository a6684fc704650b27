/*
 * Sends the requests for discount checks, wallet purchases and wallet charging, and interprets
 * their answers. The posting coroutines work alike: body builds an object of text fields and
 * ServiceAction::post sends it. discountTerms and refusalMessages take a finished ActionOutcome
 * apart without a further request, while storedUserId reads local storage and not the service.
 */
#include "core/repositories/plans/plan_actions.h"

#include "core/api/end_points.h"
#include "core/repositories/plans/money.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

namespace PlanActions {

namespace {

// Values go out as JSON strings, ids included. They are copied in, so the request does not depend
// on the caller's strings while the post is pending.
nlohmann::ordered_json body(std::initializer_list<std::pair<std::string, QString>> fields) {
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    for (const auto &field : fields)
        request[field.first] = field.second.toStdString();
    return request;
}

// An integer 50000 and a text "50,000" both give 50000. A fraction such as 12.5, unreadable text,
// a missing key or another type gives 0, which the caller cannot tell from a real 0.
qint64 wholeOf(const nlohmann::ordered_json &data, const char *key) {
    const auto found = data.find(key);
    if (found == data.end())
        return 0;
    if (found->is_number_integer())
        return found->get<qint64>();
    if (found->is_string())
        return Money::parse(QString::fromStdString(found->get<std::string>())).value_or(0);
    return 0;
}

} // namespace

QCoro::Task<ActionOutcome> checkDiscount(QString planId, QString code) {
    nlohmann::ordered_json request = body({{"plan_id", planId}, {"code", code}});
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::checkDiscount), std::move(request));
}

// Terms of 0 make a zero discount if they are handed to CheckoutState::applyDiscount, so the
// amounts stay as they were.
DiscountTerms discountTerms(const ActionOutcome &outcome) {
    if (!outcome.data.is_object())
        return {};
    return DiscountTerms{wholeOf(outcome.data, "amount_pay"), wholeOf(outcome.data, "percent")};
}

QCoro::Task<ActionOutcome> walletSubscription(QString planId, QString code) {
    nlohmann::ordered_json request = body({{"plan", planId}, {"discount", code}});
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::walletSubscription), std::move(request));
}

QStringList refusalMessages(const ActionOutcome &outcome) {
    QStringList shown;
    QString reason = outcome.message.trimmed();
    // The "message" in the data is only a fallback, so it is not shown beside a reason the outcome
    // already carries.
    if (reason.isEmpty() && outcome.data.is_object())
        reason = ServiceAction::textOf(outcome.data, "message").trimmed();
    if (!reason.isEmpty())
        shown << reason;
    // Help is added whether or not a reason was found, so it can be the only entry.
    if (outcome.data.is_object())
        if (const QString help = ServiceAction::textOf(outcome.data, "help").trimmed(); !help.isEmpty())
            shown << help;
    return shown;
}

QCoro::Task<ActionOutcome> createAddress(QString method) {
    nlohmann::ordered_json request = body({{"method", method}});
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::walletCreateAddress), std::move(request));
}

QCoro::Task<ActionOutcome> submitPayeer(QString transaction) {
    nlohmann::ordered_json request = body({{"payeer_transaction", transaction}});
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::walletPayeerSubmit), std::move(request));
}

QCoro::Task<QString> storedUserId() {
    qint64 userId = 0;
    // A read that throws a std::exception ends as "0", so the caller cannot tell a failed read
    // from a missing id.
    try {
        const nlohmann::ordered_json stored = co_await LocalStorageCore().read(QString::fromLatin1(StoreKeys::userID));
        // A stored integer 42 gives "42"; a value of another JSON type leaves the id at 0.
        if (stored.is_number_integer())
            userId = stored.get<qint64>();
    } catch (const std::exception &) {
        userId = 0; // an unreadable id counts as none
    }
    co_return QString::number(userId);
}

} // namespace PlanActions
