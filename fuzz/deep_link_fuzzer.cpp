// The "tarnix" link reader on any text: it never fails, and a link it accepts
// always carries a plain decimal title id.
#include "core/shell/deep_link.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::quiet();
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const DeepLink link = DeepLink::parse(text);
    if (link.kind == DeepLink::Kind::Home) {
        if (!link.titleId.isEmpty() || link.reason.isEmpty())
            std::abort();
        return 0;
    }
    if (link.titleId.isEmpty() || link.titleId.size() > DeepLink::maxIdDigits || link.titleId.front() == u'0')
        std::abort();
    for (const QChar c : link.titleId) {
        if (c < u'0' || c > u'9')
            std::abort();
    }
    return 0;
}
