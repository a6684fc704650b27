/*
 * Turns the service's JSON about title requests into typed records. The request list and its
 * entries are read through JsonReader, while the permission answer is checked by hand, so that a
 * missing or mistyped field leaves the refusing defaults in place.
 */
#include "core/repositories/requests/requests_data_model.h"

#include "core/models/json_reader.h"

using Json = nlohmann::ordered_json;

quint32 RequestEntry::chipColor() const {
    const QString color = statusColor.value_or(QStringLiteral("red"));
    if (color == QLatin1String("red"))
        return 0xFFED6167;
    if (color == QLatin1String("yellow"))
        return 0xFFEFB84E;
    return 0xFF34C36D;
}

RequestEntry RequestEntry::fromJson(const Json &json) {
    const JsonReader r(json);
    RequestEntry e;
    e.id = r.text("id");
    e.title = r.text("title");
    e.status = r.text("status");
    e.statusText = r.text("status_text");
    e.statusColor = r.text("status_color");
    e.message = r.text("message");
    e.imdb = r.text("imdb");
    e.postId = r.integer("post_id");
    return e;
}

UserRequestsDataModel UserRequestsDataModel::fromJson(const Json &json) {
    const JsonReader r(json);
    UserRequestsDataModel m;
    m.stat = r.text("stat");
    m.formError = r.text("form_error");
    m.form = r.boolean("form");
    m.totalpage = r.integer("totalpage");
    m.list = r.records<RequestEntry>("list");
    return m;
}

RequestPermission RequestPermission::fromAnswer(const Json &data) {
    RequestPermission p;
    if (!data.is_object())
        return p;
    const auto form = data.find("form");
    // Nothing but a JSON true grants the form: 1 or "true" fails is_boolean. That test must come
    // before get<bool>, which throws on other types.
    p.form = form != data.end() && form->is_boolean() && form->get<bool>();
    // Read whether or not the form is granted, so a granted permission may still carry the default
    // message; check form first.
    const auto error = data.find("form_error");
    if (error != data.end() && error->is_string())
        p.formError = QString::fromStdString(error->get<std::string>());
    return p;
}
