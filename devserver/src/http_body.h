// Writing response bodies: in-memory texts and files streamed from disk, with
// byte ranges and the body faults (cut connection, throttling, ignored range).
#pragma once

#include "fault_table.h"

#include <httplib.h>

#include <optional>
#include <string>

namespace devserver {

// The fault picked for the request being handled on this thread (set by the
// pre-routing handler, read by the body writers).
std::optional<Fault> &currentFault();

void sendBytes(httplib::Response &res, std::string body, const std::string &contentType);
void sendJson(httplib::Response &res, const std::string &jsonText, int status = 200);

// Streams a file; honours a single "bytes=a-b" / "bytes=a-" / "bytes=-n" range
// (206 with Content-Range, 416 when it starts past the end), else 200.
void sendFile(const httplib::Request &req, httplib::Response &res, const std::string &path,
              const std::string &contentType);

std::string contentTypeFor(const std::string &path);

} // namespace devserver
