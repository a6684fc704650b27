/*
 * Packs a JSON text as the password-protected entry "config.json" of a zip and returns the
 * archive's bytes. libzip writes to a temporary file in the work directory, which is read back and
 * then deleted; failures are thrown as std::runtime_error.
 */
#include "bootstrap_archive.h"

#include "util.h"

#include <zip.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace devserver {

std::string buildBootstrapArchive(const std::string &workDir, const std::string &entryJson,
                                  const std::string &password) {
    // Atomic, so simultaneous calls in one process get different file names.
    static std::atomic<int> serial{0};
    const std::string path = workDir + "/bootstrap-" + std::to_string(serial++) + ".zip";
    std::remove(path.c_str());
    int error = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open failed");
    // The final 0 leaves the buffer with the caller, so `entryJson` must stay alive until
    // zip_close.
    zip_source_t *source = zip_source_buffer(archive, entryJson.data(), entryJson.size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, "config.json", source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        // libzip takes over the source only when the add succeeds.
        if (source)
            zip_source_free(source);
        zip_discard(archive);
        throw std::runtime_error("zip_file_add failed");
    }
    // Traditional PKWARE encryption, the scheme every zip reader knows.
    if (zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_TRAD_PKWARE,
                                password.c_str()) != 0) {
        const std::string why = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("zip_file_set_encryption failed: " + why);
    }
    // The data is written here; after a failure the archive is still open and must be discarded.
    if (zip_close(archive) != 0) {
        const std::string why = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("zip_close failed: " + why);
    }
    auto bytes = readFile(path);
    std::remove(path.c_str());
    if (!bytes)
        throw std::runtime_error("archive not readable");
    return *bytes;
}

} // namespace devserver
