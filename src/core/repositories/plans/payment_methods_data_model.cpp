/*
 * Reads the wallet's charge methods from JSON into plain records. PaymentMethodsList::fromJson has
 * the reader build the entries of "list" as PaymentMethodsDataModel, where requiredText throws for
 * missing mandatory text and the other fields may stay empty.
 */
#include "core/repositories/plans/payment_methods_data_model.h"

#include "core/models/json_parse_error.h"
#include "core/models/json_reader.h"

namespace {

QString requiredText(const JsonReader &r, const char *key) {
    std::optional<QString> value = r.text(key);
    if (!value)
        throw JsonParseError(key, "required value is missing");
    return *value;
}

} // namespace

PaymentMethodsDataModel PaymentMethodsDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    PaymentMethodsDataModel m;
    m.method = requiredText(r, "method");
    m.name = requiredText(r, "name");
    m.help = requiredText(r, "help");
    m.payeerNum = r.text("payeer_num");
    // Stays optional, so an absent flag is distinct from false here; mustCreateAddress treats both
    // as false.
    m.needCreateAddress = r.boolean("need_create_address");
    m.address = r.text("address");
    m.comment = r.text("comment");
    m.qr = r.text("qr");
    return m;
}

PaymentMethodsList PaymentMethodsList::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    // Checked before the records are read, so a missing list is an error that names its key and is
    // not taken for an empty list.
    if (!r.find("list"))
        throw JsonParseError("list", "required value is missing");
    PaymentMethodsList l;
    l.list = r.records<PaymentMethodsDataModel>("list");
    return l;
}
