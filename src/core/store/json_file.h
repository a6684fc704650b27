#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// A small JSON document of the program's own in the application data folder
// (beside the store), read whole and replaced whole. Both steps log what went
// wrong and never throw: such a file is a convenience, and a damaged one
// must not stop the program.
namespace JsonFile {

// The document, or none when the file is absent, larger than `maxBytes`,
// unreadable or not JSON. A file that is too large or not JSON is moved aside
// (see `moveAside`) so that the next write cannot destroy what it still holds.
std::optional<nlohmann::ordered_json> read(const QString &path, qint64 maxBytes, const char *what);

// Renames a damaged file to "<path>.corrupt-<UTC time>" and says so in the
// log; for a document whose JSON is sound but whose shape is not the caller's.
void moveAside(const QString &path, const char *what);

// Writes the document atomically (a crash leaves the old or the new file,
// never a part); false when it could not be written.
bool write(const QString &path, const nlohmann::ordered_json &document, const char *what);

} // namespace JsonFile
