// The service's records over the strict JSON reader: the start-up content,
// the configuration record and the title record. The first byte picks the
// record; a wrong type must end in JsonParseError, never a crash.
#include "core/models/config_data_model.h"
#include "core/models/json_parse_error.h"
#include "core/models/single_data_model.h"
#include "core/models/splash_data_model.h"
#include "fuzz_support.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::quiet();
    if (size < 1)
        return 0;
    const auto json = nlohmann::ordered_json::parse(data + 1, data + size, nullptr, false);
    if (json.is_discarded())
        return 0;
    try {
        switch (data[0] % 3) {
        case 0:
            (void)SplashDataModel::fromJson(json).toJson();
            break;
        case 1:
            (void)ConfigDataModel::fromJson(json).toJson();
            break;
        default:
            (void)SingleDataModel::fromJson(json).toJson();
            break;
        }
    } catch (const JsonParseError &) {
    }
    return 0;
}
