// A row of downloads.db as SQLite hands it back: any column may be missing,
// NULL, an integer or a text (the file may have been written by anything).
// The bytes choose each column's type and value; a bad row must end in
// DownloadTaskFormatError, never a crash.
#include "core/downloads/download_task_format_error.h"
#include "core/downloads/download_task_model.h"
#include "fuzz_support.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::quiet();
    static const char *const kColumns[] = {"url",       "filePath",        "fileName",   "isMovie",
                                           "posterURL", "bytesDownloaded", "totalBytes", "isPaused"};
    DownloadTaskMap row;
    size_t at = 0;
    for (const char *column : kColumns) {
        if (at >= size)
            break;
        const uint8_t kind = data[at++] % 4;
        switch (kind) {
        case 0: // absent
            break;
        case 1: // NULL
            row.append({QString::fromLatin1(column), QVariant()});
            break;
        case 2: { // integer
            qint64 value = 0;
            const size_t n = std::min(sizeof value, size - at);
            std::memcpy(&value, data + at, n);
            at += n;
            row.append({QString::fromLatin1(column), QVariant(value)});
            break;
        }
        default: { // text of the length the next byte says
            size_t length = 0;
            if (at < size) {
                const size_t wanted = data[at];
                ++at;
                length = std::min(wanted, size - at);
            }
            row.append({QString::fromLatin1(column),
                        QVariant(QString::fromUtf8(reinterpret_cast<const char *>(data + at), qsizetype(length)))});
            at += length;
            break;
        }
        }
    }
    try {
        const DownloadTaskModel model = DownloadTaskModel::fromMap(row);
        (void)loadsAsPaused(model);
        (void)DownloadTaskModel::fromMap(model.toMap());
    } catch (const DownloadTaskFormatError &) {
    }
    return 0;
}
