#include "dev_state.h"

#include "util.h"

#include <sodium.h>

#include <dirent.h>
#include <stdexcept>

namespace devserver {

namespace {

void substitute(json &value, const std::string &origin) {
    if (value.is_string()) {
        auto text = value.get<std::string>();
        size_t at = 0;
        bool changed = false;
        while ((at = text.find("{{api}}", at)) != std::string::npos) {
            text.replace(at, 7, origin);
            at += origin.size();
            changed = true;
        }
        if (changed)
            value = text;
    } else if (value.is_structured()) {
        for (auto &child : value)
            substitute(child, origin);
    }
}

} // namespace

void DevState::load(const std::string &fixturesDir, const std::string &apiOrigin) {
    _apiOrigin = apiOrigin;
    fixtures = json::object();
    DIR *dir = ::opendir(fixturesDir.c_str());
    if (!dir)
        throw std::runtime_error("fixtures folder not readable: " + fixturesDir);
    std::vector<std::string> names;
    while (auto *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const auto &name : names) {
        const auto text = readFile(fixturesDir + "/" + name);
        if (!text)
            throw std::runtime_error("fixture not readable: " + name);
        json parsed = json::parse(*text, nullptr, false);
        if (parsed.is_discarded())
            throw std::runtime_error("fixture is not valid JSON: " + name);
        substitute(parsed, apiOrigin);
        fixtures[name.substr(0, name.size() - 5)] = std::move(parsed);
    }
    users = fixtures.contains("accounts") ? fixtures["accounts"] : json::array();
    sessions.clear();
    userData = json::object();
    // Lists and watchlists the sample accounts made before this run.
    if (fixtures.contains("user_lists")) {
        for (const auto &[uid, seeded] : fixtures["user_lists"].items()) {
            for (const char *key : {"lists", "marks"}) {
                if (seeded.contains(key))
                    dataOf(std::stoi(uid))[key] = seeded[key];
            }
        }
    }
    comments = fixtures.contains("comments") ? fixtures["comments"] : json::array();
    tickets = fixtures.contains("tickets") ? fixtures["tickets"] : json::array();
    notifications = fixtures.contains("notifications") ? fixtures["notifications"] : json::array();
    // Title requests the sample accounts sent before this run, oldest first.
    requests = fixtures.contains("requests") ? fixtures["requests"] : json::array();
    pendingCodes = json::object();
    nextId = 100000;
    _positionsRecorded = 0;
    // Positions the sample accounts recorded before this run, listed newest
    // first, so recorded here oldest first; older than any report of the run.
    const json seeded = fixtures.contains("views") ? fixtures["views"] : json::array();
    for (size_t i = seeded.size(); i-- > 0;) {
        const json &v = seeded[i];
        const json *t = title(v.value("title_id", 0));
        const bool series = t && t->value("type", "") == "series";
        if (!t || !findUser(v.value("user_id", 0)) || series == v.value("s", "").empty())
            throw std::runtime_error("views.json: entry " + std::to_string(i) +
                                     " names no title, user or episode");
        recordPosition(v.value("user_id", 0), *t, v.value("s", ""), v.value("e", ""), v.value("current", 0),
                       v.value("duration", 0));
    }
}

void DevState::recordPosition(int userId, const json &title, const std::string &season,
                              const std::string &episode, int64_t current, int64_t duration) {
    const int id = title.value("id", 0);
    const bool series = title.value("type", "") == "series";
    const std::string playId =
        series ? std::to_string(id) + "-" + season + "-" + episode : "m" + std::to_string(id);
    json &views = dataOf(userId)["views"];
    // One history entry per title: the latest episode replaces the older one,
    // whose position stays for resuming it.
    for (auto it = views.begin(); it != views.end(); ++it) {
        if (series && (*it).value("title_id", 0) == id && it.key() != playId)
            (*it)["hidden"] = true;
    }
    views[playId] = json{{"title_id", id}, {"current", current}, {"duration", duration},
                         {"s", season},    {"e", episode},       {"at", ++_positionsRecorded}};
}

std::string DevState::issueToken(int userId, int64_t lifetimeSeconds) {
    unsigned char raw[24];
    randombytes_buf(raw, sizeof raw);
    const std::string token = hexEncode(raw, sizeof raw);
    sessions[token] = Session{userId, nowSeconds() + lifetimeSeconds, false};
    return token;
}

SessionCheck DevState::check(const std::string &token, const std::string &userId, int *resolvedUser) const {
    if (token.empty())
        return SessionCheck::Missing;
    const auto it = sessions.find(token);
    if (it == sessions.end() || it->second.revoked || it->second.expiresAt <= nowSeconds())
        return SessionCheck::Ended;
    // A token presented with another user's id is not a valid session either.
    if (!userId.empty() && userId != "0" && userId != std::to_string(it->second.userId))
        return SessionCheck::Ended;
    if (resolvedUser)
        *resolvedUser = it->second.userId;
    return SessionCheck::Valid;
}

json *DevState::findUser(int id) {
    for (auto &u : users) {
        if (u.value("id", -1) == id)
            return &u;
    }
    return nullptr;
}

json *DevState::findUserBy(const std::string &key, const std::string &value) {
    if (value.empty())
        return nullptr;
    for (auto &u : users) {
        if (u.contains(key) && u[key].is_string() && u[key].get<std::string>() == value)
            return &u;
    }
    return nullptr;
}

json &DevState::dataOf(int userId) {
    const std::string key = std::to_string(userId);
    if (!userData.contains(key)) {
        userData[key] = json{{"marks", json::array()},
                             {"views", json::object()},
                             {"lists", json::array()},
                             {"ratings", json::object()},
                             {"player", json::object()},
                             {"read", json::array()},
                             {"wallet", 0},
                             {"history", json::array()}};
    }
    return userData[key];
}

const json *DevState::title(int id) const {
    if (!fixtures.contains("titles"))
        return nullptr;
    for (const auto &t : fixtures["titles"]) {
        if (t.value("id", -1) == id)
            return &t;
    }
    return nullptr;
}

} // namespace devserver
