/*
 * Turns the service's plans answer into typed records, from the top down: the whole answer reads
 * its plans and gateways as nested records, and each plan reads its own time record. Fields stay
 * optional all the way, so defaults are applied only when a value is asked for.
 */
#include "core/repositories/plans/plans_data_model.h"
#include "core/models/checked_int.h"

#include "core/models/json_reader.h"

// One day, two hours and five seconds, with no minutes, give 86400 + 7200 + 0 + 5 = 93605. The
// separate `time` field plays no part in the sum.
qint64 PlansDataModel::Time::totalSeconds() const {
    // A total that does not fit counts as absent, as the parts do.
    return CheckedInt::sumOfProducts({{d.value_or(0), 86400}, {h.value_or(0), 3600}, {m.value_or(0), 60}, {s.value_or(0), 1}})
        .value_or(0);
}

PlansDataModel::Time PlansDataModel::Time::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    Time t;
    t.d = r.integer("d");
    t.h = r.integer("h");
    t.m = r.integer("m");
    t.s = r.integer("s");
    t.time = r.integer("time");
    return t;
}

// Here "time" is a nested record, while inside that record the same key holds an integer.
PlansDataModel::Plan PlansDataModel::Plan::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    Plan p;
    p.id = r.text("id");
    p.suggested = r.text("suggested");
    p.icon = r.text("icon");
    p.title = r.text("title");
    p.amountOld = r.text("amount_old");
    p.amountPay = r.text("amount_pay");
    p.amountKasr = r.text("amount_kasr");
    p.time = r.record<Time>("time");
    return p;
}

PlansDataModel::Gateway PlansDataModel::Gateway::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    Gateway g;
    g.key = r.text("key");
    g.name = r.text("name");
    return g;
}

PlansDataModel PlansDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    PlansDataModel m;
    m.list = r.records<Plan>("list");
    m.gateways = r.records<Gateway>("gateways");
    m.domainAppGateway = r.text("domain_app_gateway");
    m.vipPageMessage = r.text("vip_page_message");
    m.vipPageMessageAfterSelectPlan = r.text("vip_page_message_after_select_plan");
    return m;
}
