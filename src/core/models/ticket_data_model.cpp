/*
 * Reads the ticket list strictly: single values pass through one shared presence check, and the
 * first missing one throws JsonParseError, so the caller gets a complete list or none.
 */
#include "core/models/ticket_data_model.h"

#include "core/models/json_reader.h"

#include <optional>
#include <string>

namespace {
template <typename T> T required(std::optional<T> value, std::string_view key) {
    if (!value)
        throw JsonParseError(std::string(key), "required value is missing");
    return *value;
}
} // namespace

Ticket Ticket::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    Ticket t;
    t.id = required(r.text("id"), "id");
    t.title = required(r.text("title"), "title");
    t.statusColor = required(r.text("status_color"), "status_color");
    t.statusText = required(r.text("status_text"), "status_text");
    return t;
}

TicketsDataModel TicketsDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    TicketsDataModel model;
    model.stat = required(r.text("stat"), "stat");
    model.totalpage = required(r.integer("totalpage"), "totalpage");
    // The records come back as a plain list, which cannot tell an absent key from an empty array,
    // so presence is tested first.
    if (!r.find("list"))
        throw JsonParseError("list", "required value is missing");
    model.list = r.records<Ticket>("list");
    return model;
}
