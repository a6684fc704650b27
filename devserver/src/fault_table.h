// Fault injection for tests: a list of armed faults, each matching a path
// prefix and firing a limited number of times.
#pragma once

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct Fault {
    std::optional<int> status;             // answer with this status and an error envelope
    int delayMs = 0;                       // wait before answering
    std::optional<int64_t> dropAfterBytes; // cut the connection after this many body bytes
    int64_t rateBytesPerS = 0;             // throttle the body
    bool ignoreRange = false;              // answer 200 with the whole file even when a range is asked
    bool notJson = false;                  // answer 200 with an HTML page
    int remaining = -1;                    // firings left; -1 = until cleared
    std::string pathPrefix;                // empty matches every path
};

// Faults of the configuration chain (one at a time).
enum class ChainFault {
    None,
    FirstStatus,        // first configuration address answers 500
    NoDescription,      // first record without "description"
    BadRecordTypes,     // first record with a wrongly typed field
    SecondStatus,       // second address answers 500
    ArchiveStatus,      // archive address answers 404 with an HTML page
    WrongPassword,      // archive encrypted with another password
    DamagedArchive,     // archive bytes corrupted
    MissingMainAddress, // archive entry without "mainAddress"
};

std::optional<ChainFault> chainFaultFromName(const std::string &name);

class FaultTable {
public:
    // Parses one fault from a control request. Returns an error text on bad input.
    static std::optional<std::string> parse(const nlohmann::ordered_json &spec, Fault &out);

    void add(Fault fault);
    void clear();
    // The first armed fault matching the path; consumes one firing.
    std::optional<Fault> take(const std::string &path);

    void setChainFault(ChainFault fault);
    ChainFault chainFault() const;

private:
    mutable std::mutex _mutex;
    std::vector<Fault> _faults;
    ChainFault _chain = ChainFault::None;
};

} // namespace devserver
