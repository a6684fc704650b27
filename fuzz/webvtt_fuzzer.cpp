// The caption reader on any text, and the timestamp reader on its lines.
#include "core/playback/webvtt_parser.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::quiet();
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    (void)parseWebVTT(text);
    (void)parseWebVTTTimestamp(text);
    (void)decodeCaptionEntities(text);
    return 0;
}
