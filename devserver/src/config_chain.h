// The configuration chain on the HTTPS listener: the first configuration
// record, the second (key-protected) record and the bootstrap archive.
#pragma once

#include "server_context.h"

#include <httplib.h>

namespace devserver {

// Builds the archive variants into the context (needs the bound API port).
void prepareBootstrapArchives(ServerContext &context);

void installConfigRoutes(httplib::Server &server, ServerContext &context);

// base64url(reverse(base64url(address))): what the first record's
// "description" carries.
std::string encodeSecondAddress(const std::string &address);

} // namespace devserver
