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
// (a negative ttl gives an already expired link).
std::string signedLink(const ServerContext &context, const std::string &path, int64_t ttlSeconds);

// `apiHost`: the listener of the API, the only one with bearer-protected files.
void installFileRoutes(httplib::Server &server, ServerContext &context, bool apiHost);

} // namespace devserver
