// Views of the sample catalogue as the endpoints hand them out: title
// summaries with the user's marks and positions, full title records with
// fresh signed download links.
#pragma once

#include "server_context.h"

namespace devserver {

// The summary keys of a title tile (rows, search results, related entries).
json titleSummary(ServerContext &context, const json &title, int userId, bool withPlayCurrent = false);

// The full title record for "single": internal keys removed, the user's
// marks and resume positions filled in, "{{link:/path}}" turned into links.
json titleRecord(ServerContext &context, const json &title, int userId);

// A user's viewing entries (newest first) as `Views` records.
json viewEntries(ServerContext &context, int userId);

bool isMarked(ServerContext &context, int userId, int titleId);

std::string lowerAscii(std::string text);

} // namespace devserver
