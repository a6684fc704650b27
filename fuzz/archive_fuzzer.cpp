// The bootstrap archive reader on a file of the fuzzer's bytes, in a private
// temporary folder, with the archive password the seeds were made with.
#include "core/config/config_exception.h"
#include "core/config/zip_first_entry.h"
#include "fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::quiet();
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/info2.zip");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(fuzz::bytes(data, size));
    file.close();
    try {
        const ZipFirstEntry::Entry entry = ZipFirstEntry::read(path, QByteArrayLiteral("fuzz-password"), 4 * 1024 * 1024, 64 * 1024);
        if (entry.content.size() > 64 * 1024)
            __builtin_trap(); // the entry cap must hold whatever the archive says
    } catch (const ConfigException &) {
    }
    return 0;
}
