/*
 * Reads the subscription purchases from the service's answer and picks the chip colour of each
 * from its status text.
 */
#include "core/repositories/plans/subscription_history_data_model.h"

#include "core/models/json_reader.h"

// The default steps in only for an absent colour. A text that is present but unknown, such as
// "Red" or an empty one, matches neither comparison and ends at the last value, just as "green"
// does.
quint32 SubscriptionHistoryDataModel::Entry::statusRgba() const {
    const QString color = statusColor.value_or(QStringLiteral("red"));
    if (color == QLatin1String("red"))
        return 0xFFED6167;
    if (color == QLatin1String("yellow"))
        return 0xFFEFB84E;
    return 0xFF34C36D;
}

SubscriptionHistoryDataModel::Entry SubscriptionHistoryDataModel::Entry::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    Entry e;
    e.id = r.text("id");
    e.amount = r.text("amount");
    e.code = r.text("code");
    e.statusColor = r.text("status_color");
    e.statusText = r.text("status_text");
    e.dateAdd = r.text("date_add");
    return e;
}

SubscriptionHistoryDataModel SubscriptionHistoryDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    SubscriptionHistoryDataModel m;
    m.stat = r.text("stat");
    m.totalpage = r.integer("totalpage");
    m.list = r.records<Entry>("list");
    return m;
}
