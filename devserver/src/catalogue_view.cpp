#include "catalogue_view.h"

#include "file_routes.h"
#include <algorithm>

namespace devserver {

namespace {

const char *kSummaryKeys[] = {"id",      "imdb_rate", "title_en",   "release", "dub",
                              "sub",     "star_rate", "onlineplay", "update",  "plot",
                              "is_mark", "cover",     "poster",     "genre",   "type"};

void expandLinks(ServerContext &context, json &value) {
    if (value.is_string()) {
        const auto &text = value.get_ref<const std::string &>();
        if (text.rfind("{{link:", 0) == 0 && text.size() > 9 && text.compare(text.size() - 2, 2, "}}") == 0) {
            // "{{link:/media/…|File.Name.mp4}}": the path, then the file's name.
            const std::string inner = text.substr(7, text.size() - 9);
            const auto bar = inner.find('|');
            value = bar == std::string::npos
                        ? signedLink(context, inner, 6 * 3600)
                        : signedLink(context, inner.substr(0, bar), 6 * 3600, inner.substr(bar + 1));
        }
    } else if (value.is_structured()) {
        for (auto &child : value)
            expandLinks(context, child);
    }
}

int position(ServerContext &context, int userId, const std::string &playId) {
    if (userId == 0)
        return 0;
    const json &views = context.state.dataOf(userId)["views"];
    return views.contains(playId) ? views[playId].value("current", 0) : 0;
}

} // namespace

std::string lowerAscii(std::string text) {
    for (auto &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isMarked(ServerContext &context, int userId, int titleId) {
    if (userId == 0)
        return false;
    for (const auto &m : context.state.dataOf(userId)["marks"]) {
        if (m.get<int>() == titleId)
            return true;
    }
    return false;
}

json titleSummary(ServerContext &context, const json &title, int userId, bool withPlayCurrent) {
    json out = json::object();
    for (const char *key : kSummaryKeys) {
        if (title.contains(key))
            out[key] = title[key];
    }
    const int id = title.value("id", 0);
    out["is_mark"] = isMarked(context, userId, id) ? 1 : 0;
    if (withPlayCurrent)
        out["play_current"] = position(context, userId, "m" + std::to_string(id));
    return out;
}

// Download links, like playback, are for subscribers: everyone else gets the
// offer without its addresses (the program then offers a subscription).
static void withholdDownloadLinks(json &record) {
    if (!record.contains("dl") || !record["dl"].is_object())
        return;
    auto strip = [](json &items) {
        if (!items.is_array())
            return;
        for (auto &item : items) {
            item["url"] = "";
            item["sound"] = "";
            if (item.contains("episodes") && item["episodes"].is_array())
                for (auto &episode : item["episodes"]) {
                    episode["url"] = "";
                    episode["sound"] = "";
                }
        }
    };
    json &dl = record["dl"];
    if (dl.contains("movie") && dl["movie"].is_object())
        for (auto &[key, section] : dl["movie"].items())
            if (section.is_object() && section.contains("items"))
                strip(section["items"]);
    if (dl.contains("series") && dl["series"].is_object())
        for (auto &[key, season] : dl["series"].items())
            if (season.is_object() && season.contains("items"))
                strip(season["items"]);
}

json titleRecord(ServerContext &context, const json &title, int userId) {
    json out = json::object();
    for (const auto &[key, value] : title.items()) {
        if (!key.empty() && key[0] != '_')
            out[key] = value;
    }
    const int id = title.value("id", 0);
    out["is_mark"] = isMarked(context, userId, id) ? 1 : 0;
    out["play_current"] = position(context, userId, "m" + std::to_string(id));
    // Resume points of every episode version: play ids are "<title>-<season>-<episode>".
    // The player numbers the seasons of the combined list (regular, then special) from 1.
    const size_t regular = out.contains("play_online_series") ? out["play_online_series"].size() : 0;
    for (const char *list : {"play_online_series", "play_online_series_before"}) {
        if (!out.contains(list))
            continue;
        const size_t offset = std::string(list) == "play_online_series_before" ? regular : 0;
        for (size_t s = 0; s < out[list].size(); ++s) {
            for (size_t e = 0; e < out[list][s].size(); ++e) {
                const std::string playId =
                    std::to_string(id) + "-" + std::to_string(offset + s + 1) + "-" + std::to_string(e + 1);
                for (auto &version : out[list][s][e])
                    version["play_current"] = position(context, userId, playId);
            }
        }
    }
    // Playable versions only for a subscriber: everyone else gets empty lists
    // (the program then asks for a subscription).
    const json *user = userId == 0 ? nullptr : context.state.findUser(userId);
    if (!user || user->value("subscription_days", 0) <= 0) {
        for (const char *list : {"play_online_movies", "play_online_series", "play_online_series_before"}) {
            if (out.contains(list))
                out[list] = json::array();
        }
        withholdDownloadLinks(out);
    }
    int comments = 0;
    for (const auto &c : context.state.comments) {
        if (c.value("post_id", 0) == id && c.value("approved", false))
            ++comments;
    }
    out["comment_count"] = comments;
    for (auto &key : {"related", "collection"}) {
        if (!out.contains(key))
            continue;
        for (auto &entry : out[key]) {
            entry["is_mark"] = isMarked(context, userId, entry.value("id", 0)) ? 1 : 0;
            entry["play_current"] = position(context, userId, "m" + std::to_string(entry.value("id", 0)));
        }
    }
    expandLinks(context, out);
    return out;
}

json viewEntries(ServerContext &context, int userId) {
    json out = json::array();
    if (userId == 0)
        return out;
    const json &views = context.state.dataOf(userId)["views"];
    std::vector<std::pair<int64_t, std::string>> order;
    for (const auto &[playId, v] : views.items())
        order.emplace_back(v.value("at", int64_t{0}), playId);
    std::sort(order.rbegin(), order.rend());
    for (const auto &[at, playId] : order) {
        const json &v = views[playId];
        if (v.value("hidden", false))
            continue; // an older episode of a series that has a newer entry
        const json *title = context.state.title(v.value("title_id", 0));
        if (!title)
            continue;
        json entry = json::object();
        entry["id"] = std::to_string(title->value("id", 0));
        for (const char *key : {"imdb_rate", "title_en", "release", "dub", "sub", "star_rate", "onlineplay",
                                "update", "plot", "cover", "poster", "type"}) {
            entry[key] = (*title)[key];
        }
        entry["is_mark"] = isMarked(context, userId, title->value("id", 0)) ? 1 : 0;
        entry["current"] = v.value("current", 0);
        const int current = v.value("current", 0);
        const int duration = std::max(1, v.value("duration", 1));
        entry["time"] = std::to_string(current / 60) + " دقیقه";
        entry["d"] = std::clamp(current * 100 / duration, 0, 100);
        entry["play_id"] = playId;
        entry["e"] = v.value("e", "");
        entry["s"] = v.value("s", "");
        out.push_back(entry);
    }
    return out;
}

} // namespace devserver
