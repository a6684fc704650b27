// The Deflate64 inflater on raw streams, with a small output cap.
#include "core/config/inflate64.h"
#include "fuzz_support.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    try {
        const QByteArray out = Inflate64::inflate(fuzz::bytes(data, size), 256 * 1024);
        if (out.size() > 256 * 1024)
            __builtin_trap();
    } catch (const std::runtime_error &) {
    }
    return 0;
}
