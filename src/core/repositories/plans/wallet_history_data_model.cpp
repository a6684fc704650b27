/*
 * Reads the account's wallet charges from the service's answer, entry by entry, leaving amounts
 * and dates as the text they came in so that whoever shows them does the conversion.
 */
#include "core/repositories/plans/wallet_history_data_model.h"

#include "core/models/json_reader.h"

WalletHistoryDataModel::Entry WalletHistoryDataModel::Entry::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    Entry e;
    e.id = r.text("id");
    e.amount = r.text("amount");
    e.token = r.text("token");
    e.method = r.text("method");
    e.date = r.text("date");
    return e;
}

WalletHistoryDataModel WalletHistoryDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    WalletHistoryDataModel m;
    m.stat = r.text("stat");
    m.totalpage = r.integer("totalpage");
    m.list = r.records<Entry>("list");
    return m;
}
