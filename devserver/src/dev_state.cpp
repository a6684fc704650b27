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
    comments = fixtures.contains("comments") ? fixtures["comments"] : json::array();
    tickets = fixtures.contains("tickets") ? fixtures["tickets"] : json::array();
    notifications = fixtures.contains("notifications") ? fixtures["notifications"] : json::array();
    requests = json::array();
    pendingCodes = json::object();
    nextId = 100000;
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
