// Small helpers of the stand-in service: encodings, files, child processes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

std::string base64UrlEncode(const std::string &bytes);
std::optional<std::string> base64UrlDecode(const std::string &text);
std::string hexEncode(const unsigned char *data, size_t size);
std::optional<std::vector<unsigned char>> hexDecode(const std::string &text);

// HMAC-SHA256 of the message under the key, as lower-case hex.
std::string hmacSha256Hex(const std::string &key, const std::string &message);

std::optional<std::string> readFile(const std::string &path);
bool writeFile(const std::string &path, const std::string &bytes, bool ownerOnly = false);
bool fileExists(const std::string &path);
// The bytes in gzip format; none when zlib fails.
std::optional<std::string> gzipBytes(const std::string &bytes);

// Runs a program with the given arguments (no shell involved) and waits for it.
// Returns true when it exited with status 0.
bool runProgram(const std::vector<std::string> &argv);

// Resolves a relative path below a root folder; refuses anything that leaves
// the root (.., absolute paths, symlinks pointing outside).
std::optional<std::string> safeJoin(const std::string &root, const std::string &relative);

std::string urlEncode(const std::string &text);

int64_t nowSeconds();

} // namespace devserver
