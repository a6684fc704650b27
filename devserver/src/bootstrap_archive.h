// The password-protected bootstrap archive whose first entry names the API's
// main address.
#pragma once

#include <string>

namespace devserver {

// Builds the archive in memory (through a scratch file in `workDir`).
// `entryJson` becomes the first entry "config.json". Throws on libzip errors.
std::string buildBootstrapArchive(const std::string &workDir, const std::string &entryJson,
                                  const std::string &password);

} // namespace devserver
