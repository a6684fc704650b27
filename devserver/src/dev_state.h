// The stand-in's data: the sample catalogue read from the fixture files and
// the in-memory state of one run (accounts, sessions, marks, lists, ratings,
// comments, tickets, notifications, requests, wallet, codes).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

using json = nlohmann::ordered_json;

struct Session {
    int userId = 0;
    int64_t expiresAt = 0; // seconds since the epoch
    bool revoked = false;
};

enum class SessionCheck { Valid, Missing, Ended };

class DevState {
public:
    // Reads every fixture file; "{{api}}" in any text becomes the API origin.
    // Throws std::runtime_error naming the file on bad JSON.
    void load(const std::string &fixturesDir, const std::string &apiOrigin);

    std::mutex mutex; // held by every handler while it reads or writes the state

    json fixtures; // file name without ".json" -> content
    json users;    // array of account objects (with "password")
    std::map<std::string, Session> sessions;
    int nextId = 100000;

    // Per user: marks (watchlist), viewing positions, lists, ratings...
    json userData; // user id as text -> object

    json comments;      // array, all titles; "approved" decides visibility
    json tickets;       // array
    json notifications; // array of templates, copied per user on first use
    json requests;      // array
    json pendingCodes;  // sec_key / code records of verification flows

    std::string issueToken(int userId, int64_t lifetimeSeconds = 7 * 24 * 3600);
    SessionCheck check(const std::string &token, const std::string &userId, int *resolvedUser) const;

    json *findUser(int id);
    json *findUserBy(const std::string &key, const std::string &value);
    json &dataOf(int userId); // creates the user's record on first use

    const json *title(int id) const;

    // Keeps one viewing position of a user as the service does: per movie
    // ("m<title>") and per episode ("<title>-<season>-<episode>"), where the
    // episode reported last stands for its series in the history, which lists
    // the latest record first. The caller has checked the title and, for a
    // series, that season and episode are given.
    void recordPosition(int userId, const json &title, const std::string &season, const std::string &episode,
                        int64_t current, int64_t duration);

private:
    std::string _apiOrigin;
    int64_t _positionsRecorded = 0; // orders the history: reports in one second must not tie
};

} // namespace devserver
