// The service's API under "/win/3/": one table from endpoint name to handler,
// the envelope, the session checks and the service statuses.
#pragma once

#include "server_context.h"

#include <httplib.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace devserver {

// Service statuses, sent as HTTP status codes.
inline constexpr int kStatusSignInNeeded = 800;
inline constexpr int kStatusSessionEnded = 802;
inline constexpr int kStatusNoEndpoint = 808;
inline constexpr int kStatusServerError = 1000;

// Thrown by handlers for a request they cannot read (wrong types, missing keys).
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ApiCall {
    std::string endpoint;
    json body = json::object();
    const httplib::Request *request = nullptr;
    bool signedIn = false;
    int userId = 0;
    std::string token;

    bool has(const std::string &key) const;
    // A value sent as text or number, as text; empty when absent. Other types: BadRequest.
    std::string text(const std::string &key) const;
    // A whole number sent as number or text; `fallback` when absent. Bad text: BadRequest.
    int64_t integer(const std::string &key, int64_t fallback) const;
    int page() const { return static_cast<int>(std::max<int64_t>(1, integer("page", 1))); }
};

struct ApiResult {
    int status = 200;
    json body = json::object();
};

ApiResult ok(json fields = json::object());
ApiResult refused(const std::string &persianMessage);

struct Endpoint {
    bool needsUser = false;
    std::function<ApiResult(ServerContext &, ApiCall &)> handler;
};

using EndpointTable = std::map<std::string, Endpoint>;

void registerCatalogueEndpoints(EndpointTable &table);
void registerAccountEndpoints(EndpointTable &table);
void registerUserEndpoints(EndpointTable &table);

void installApiRoutes(httplib::Server &server, ServerContext &context);

// One page of `items` (1-based) with the page size; fills "totalpage".
json pageOf(const json &items, int page, int pageSize, const char *listKey = "list");

} // namespace devserver
