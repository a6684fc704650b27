// Download links: plain files with byte ranges, signed gateway links,
// redirect chains, cookie challenges, links that need the session token,
// and the signed update installer.
#pragma once

#include "server_context.h"

#include <httplib.h>

namespace devserver {

// Writes the installer variants and their signatures into the state folder.
void prepareInstaller(ServerContext &context);

// A gateway link for a path of this server ("/media/..."), valid for ttl seconds
// (a negative ttl gives an already expired link). The gateway path ends with
// `name`, the file's name as a real service gives it ("Film.1922.720p.mp4"),
// or with the path's own last segment when `name` is empty.
std::string signedLink(const ServerContext &context, const std::string &path, int64_t ttlSeconds,
                       const std::string &name = {});

// `apiHost`: the listener of the API, the only one with bearer-protected files.
void installFileRoutes(httplib::Server &server, ServerContext &context, bool apiHost);

} // namespace devserver
