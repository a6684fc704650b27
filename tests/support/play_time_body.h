#pragma once

#include <QtGlobal>
#include <nlohmann/json.hpp>

namespace testsupport {

// A "play_time" report as the player sends it: "s" and "e" only for an
// episode (an empty season means a film), an 840-second title.
inline nlohmann::ordered_json playTimeBody(const char *id, const char *season, const char *episode, qint64 current) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (*season) {
        body["s"] = season;
        body["e"] = episode;
    }
    body["current"] = current;
    body["duration"] = 840;
    body["id"] = id;
    return body;
}

} // namespace testsupport
