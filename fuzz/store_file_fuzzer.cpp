// The store file as it is read back at start: its entries, and each entry's
// JSON encoding the way the readers of the store decode it.
#include "core/store/store_backend.h"
#include "fuzz_support.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::quiet();
    QString problem;
    const auto entries = StoreBackend::parseFile(fuzz::bytes(data, size), &problem);
    if (!entries)
        return 0;
    for (const auto &[key, text] : *entries) {
        const auto decoded = nlohmann::ordered_json::parse(text, nullptr, false);
        (void)decoded.dump();
    }
    return 0;
}
