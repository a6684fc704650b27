#include "fault_table.h"

namespace devserver {

std::optional<ChainFault> chainFaultFromName(const std::string &name) {
    if (name == "none")
        return ChainFault::None;
    if (name == "first_status")
        return ChainFault::FirstStatus;
    if (name == "no_description")
        return ChainFault::NoDescription;
    if (name == "bad_record_types")
        return ChainFault::BadRecordTypes;
    if (name == "second_status")
        return ChainFault::SecondStatus;
    if (name == "archive_status")
        return ChainFault::ArchiveStatus;
    if (name == "wrong_password")
        return ChainFault::WrongPassword;
    if (name == "damaged_archive")
        return ChainFault::DamagedArchive;
    if (name == "missing_main_address")
        return ChainFault::MissingMainAddress;
    return std::nullopt;
}

std::optional<std::string> FaultTable::parse(const nlohmann::ordered_json &spec, Fault &out) {
    if (!spec.is_object())
        return "fault must be a JSON object";
    auto intField = [&](const char *key, auto &target) -> std::optional<std::string> {
        if (!spec.contains(key))
            return std::nullopt;
        if (!spec[key].is_number_integer())
            return std::string(key) + " must be an integer";
        target = spec[key].template get<std::remove_reference_t<decltype(target)>>();
        return std::nullopt;
    };
    int status = 0;
    if (spec.contains("status")) {
        if (auto e = intField("status", status))
            return e;
        if (status < 100 || status > 9999)
            return "status out of range";
        out.status = status;
    }
    if (auto e = intField("delay_ms", out.delayMs))
        return e;
    if (spec.contains("drop_after_bytes")) {
        int64_t n = 0;
        if (auto e = intField("drop_after_bytes", n))
            return e;
        out.dropAfterBytes = n;
    }
    if (auto e = intField("rate_bytes_per_s", out.rateBytesPerS))
        return e;
    if (auto e = intField("count", out.remaining))
        return e;
    if (out.delayMs < 0 || out.rateBytesPerS < 0 || (out.dropAfterBytes && *out.dropAfterBytes < 0))
        return "negative value";
    for (const char *flag : {"ignore_range", "not_json"}) {
        if (spec.contains(flag) && !spec[flag].is_boolean())
            return std::string(flag) + " must be a boolean";
    }
    out.ignoreRange = spec.value("ignore_range", false);
    out.notJson = spec.value("not_json", false);
    if (spec.contains("path_prefix")) {
        if (!spec["path_prefix"].is_string())
            return "path_prefix must be a text";
        out.pathPrefix = spec["path_prefix"].get<std::string>();
    }
    return std::nullopt;
}

void FaultTable::add(Fault fault) {
    std::lock_guard lock(_mutex);
    _faults.push_back(std::move(fault));
}

void FaultTable::clear() {
    std::lock_guard lock(_mutex);
    _faults.clear();
    _chain = ChainFault::None;
}

std::optional<Fault> FaultTable::take(const std::string &path) {
    std::lock_guard lock(_mutex);
    for (auto it = _faults.begin(); it != _faults.end(); ++it) {
        if (path.compare(0, it->pathPrefix.size(), it->pathPrefix) != 0)
            continue;
        Fault fired = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            _faults.erase(it);
        return fired;
    }
    return std::nullopt;
}

void FaultTable::setChainFault(ChainFault fault) {
    std::lock_guard lock(_mutex);
    _chain = fault;
}

ChainFault FaultTable::chainFault() const {
    std::lock_guard lock(_mutex);
    return _chain;
}

} // namespace devserver
