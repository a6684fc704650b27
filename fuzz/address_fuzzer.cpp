// The configuration chain's address decoding (second address and archive
// address) on any text.
#include "core/config/api_route_helper.h"
#include "core/config/config_exception.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::quiet();
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    try {
        (void)ApiRouteHelper::decodeSecondAddress(text);
    } catch (const ConfigException &) {
    }
    try {
        (void)ApiRouteHelper::decodeArchiveAddress(text);
    } catch (const ConfigException &) {
    }
    return 0;
}
