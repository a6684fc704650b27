/*
 * Turns the notifications answer into value structs: the model has each entry of "list" read as a
 * NotificationItem, and both the unread count and the dates are kept as the text that was sent.
 */
#include "core/models/notifications_data_model.h"

#include "core/models/json_reader.h"

NotificationItem NotificationItem::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    NotificationItem item;
    item.id = r.text("id");
    item.title = r.text("title");
    item.content = r.text("content");
    item.dateAdd = r.text("date_add");
    item.isNew = r.boolean("new");
    return item;
}

NotificationsDataModel NotificationsDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    NotificationsDataModel model;
    model.newCount = r.text("new");
    model.list = r.records<NotificationItem>("list");
    return model;
}
