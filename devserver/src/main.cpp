// tarnix-devserver: plays the streaming service on loopback for development
// and tests. Prints "READY api=<port> tls=<port>" once both listeners accept.
#include "api_router.h"
#include "config_chain.h"
#include "devserver_settings.h"
#include "file_routes.h"
#include "http_body.h"
#include "server_context.h"
#include "tls_setup.h"
#include "util.h"

#include <httplib.h>
#include <sodium.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <sys/stat.h>
#include <thread>

using namespace devserver;

namespace {

void usage() {
    std::cerr << "usage: tarnix-devserver --api-port N --tls-port N --state-dir DIR --media-dir DIR "
                 "--fixtures DIR\n"
                 "       [--archive-password TEXT] [--config-api-key TEXT] [--installer-seed FILE]\n"
                 "Port 0 picks a free port.\n";
}

// Fills in defaults first and then lets the arguments override them, the last one winning when a
// flag is repeated. The state folder gets no default here, so leaving it out ends in the usage
// text.
bool parseArgs(int argc, char **argv, Options &o) {
    o.archivePassword = DevServerSettings::archivePassword;
    o.configApiKey = DevServerSettings::configApiKey;
    o.installerSeedFile = DevServerSettings::installerSeedFile;
    o.fixturesDir = std::string(TARNIX_DEVSERVER_SOURCE_DIR) + "/fixtures";
    o.mediaDir = std::string(TARNIX_DEVSERVER_SOURCE_DIR) + "/media";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each flag takes a value, so a flag standing last on the command line is an error.
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        try {
            if (arg == "--api-port")
                o.apiPort = std::stoi(value);
            else if (arg == "--tls-port")
                o.tlsPort = std::stoi(value);
            else if (arg == "--state-dir")
                o.stateDir = value;
            else if (arg == "--media-dir")
                o.mediaDir = value;
            else if (arg == "--fixtures")
                o.fixturesDir = value;
            else if (arg == "--archive-password")
                o.archivePassword = value;
            else if (arg == "--config-api-key")
                o.configApiKey = value;
            else if (arg == "--installer-seed")
                o.installerSeedFile = value;
            else
                return false;
        } catch (const std::logic_error &) {
            return false;
        }
    }
    return !o.stateDir.empty() && o.apiPort >= 0 && o.apiPort < 65536 && o.tlsPort >= 0 && o.tlsPort < 65536;
}

// Faults apply to everything except the control endpoints themselves.
httplib::Server::HandlerResponse preRoute(ServerContext &context, const httplib::Request &req,
                                          httplib::Response &res) {
    // Worker threads serve many requests one after another, so a fault left by the previous
    // request on this thread has to be dropped first, also for control requests.
    currentFault().reset();
    if (req.path.rfind("/__control/", 0) == 0)
        return httplib::Server::HandlerResponse::Unhandled;
    {
        // Counted before any fault is looked up, so requests that a fault answers are included.
        // Control requests have already left above and are not counted. The lock is released
        // before the possible delay below.
        std::lock_guard lock(context.hitsMutex);
        ++context.hits[req.path];
    }
    auto fault = context.faults.take(req.path);
    if (!fault)
        return httplib::Server::HandlerResponse::Unhandled;
    if (fault->delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
    // Stored before the answers below are written, so a fault that sets a status as well as a cut
    // or a rate has its own error body cut or throttled too.
    currentFault() = fault;
    // A status takes precedence over notJson. With neither set, the request goes on to its normal
    // route, where the body writers apply what remains of the fault.
    if (fault->status) {
        sendJson(res, json{{"stat", "error"}, {"error_message", "خطای آزمایشی سرور"}}.dump(), *fault->status);
        return httplib::Server::HandlerResponse::Handled;
    }
    if (fault->notJson) {
        res.status = 200;
        sendBytes(
            res,
            "<html><head><title>Gateway</title></head><body>Service temporarily unavailable</body></html>",
            "text/html");
        return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

// Goes through sendJson like other answers, but preRoute has cleared the fault for control paths,
// so these bodies are neither throttled nor cut.
void controlAnswer(httplib::Response &res, int status, const json &body) {
    sendJson(res, body.dump(), status);
}

// Registers the endpoints with which a test steers the server. Both listeners get them with the
// same context, so a fault set through one port also applies to requests on the other. The
// handlers keep a reference to the context, which must outlive the server.
void installControlRoutes(httplib::Server &server, ServerContext &context) {
    // An empty body counts as {}. Malformed JSON does not throw but gives a discarded value, which
    // fails the is_object() checks in the handlers.
    auto parseBody = [](const httplib::Request &req) {
        return req.body.empty() ? json::object() : json::parse(req.body, nullptr, false);
    };
    server.Post("/__control/fault",
                [&context, parseBody](const httplib::Request &req, httplib::Response &res) {
                    const json spec = parseBody(req);
                    if (!spec.is_object())
                        return controlAnswer(res, 400, json{{"error", "body must be a JSON object"}});
                    // The forms are tried in order: "clear" wins over "chain", and "chain" over an
                    // ordinary fault, so a body that mixes them has just the first one carried
                    // out.
                    if (spec.value("clear", false)) {
                        context.faults.clear();
                        return controlAnswer(res, 200, json{{"stat", "ok"}});
                    }
                    if (spec.contains("chain")) {
                        // A chain value that is not text is treated like an unknown name and ends
                        // in the same 400.
                        const auto chain = spec["chain"].is_string()
                                               ? chainFaultFromName(spec["chain"].get<std::string>())
                                               : std::nullopt;
                        if (!chain)
                            return controlAnswer(res, 400, json{{"error", "unknown chain fault"}});
                        context.faults.setChainFault(*chain);
                        return controlAnswer(res, 200, json{{"stat", "ok"}});
                    }
                    Fault fault;
                    // parse returns an error text on failure and nothing on success, so a fault
                    // reaches the table only after it was read completely.
                    if (auto error = FaultTable::parse(spec, fault))
                        return controlAnswer(res, 400, json{{"error", *error}});
                    context.faults.add(fault);
                    controlAnswer(res, 200, json{{"stat", "ok"}});
                });
    // How many requests reached paths starting with a prefix since the last
    // reset: {"path_prefix": "/win/3/comments"} -> {"count": N}.
    server.Post("/__control/hits", [&context, parseBody](const httplib::Request &req, httplib::Response &res) {
        // A missing or non-text prefix becomes empty, and each path starts with the empty text, so
        // the answer is then the total. With hits of 2 for "/a/1", 3 for "/a/2" and 1 for "/b",
        // the prefix "/a/" gives 5.
        const json spec = parseBody(req);
        const std::string prefix =
            spec.is_object() && spec.contains("path_prefix") && spec["path_prefix"].is_string()
                ? spec["path_prefix"].get<std::string>()
                : std::string();
        int count = 0;
        std::lock_guard lock(context.hitsMutex);
        for (const auto &[path, n] : context.hits)
            if (path.rfind(prefix, 0) == 0)
                count += n;
        controlAnswer(res, 200, json{{"count", count}});
    });
    server.Post("/__control/reset", [&context](const httplib::Request &, httplib::Response &res) {
        context.faults.clear();
        {
            // The inner block gives up the hits lock before the state lock is taken, so the two
            // are not held together here.
            std::lock_guard lock(context.hitsMutex);
            context.hits.clear();
        }
        std::lock_guard lock(context.state.mutex);
        // Reloads in the same order as the start of the program: fixtures first, then the
        // archives. The state lock is held throughout, so code that takes it cannot see a
        // half-loaded state. A failure is reported with its text as a 500.
        try {
            context.state.load(context.options.fixturesDir, context.apiOrigin());
            prepareBootstrapArchives(context);
        } catch (const std::exception &e) {
            return controlAnswer(res, 500, json{{"error", e.what()}});
        }
        controlAnswer(res, 200, json{{"stat", "ok"}});
    });
    // Serves an archive made by another tool (7-Zip, WinZip) as the bootstrap
    // archive: {"base64": "..."}; an empty text restores the built one.
    server.Post("/__control/bootstrap_archive",
                [&context, parseBody](const httplib::Request &req, httplib::Response &res) {
                    const json spec = parseBody(req);
                    if (!spec.is_object() || !spec.contains("base64") || !spec["base64"].is_string())
                        return controlAnswer(res, 400, json{{"error", "base64 (text) is required"}});
                    const std::string text = spec["base64"].get<std::string>();
                    if (text.empty()) {
                        prepareBootstrapArchives(context);
                        return controlAnswer(res, 200, json{{"stat", "ok"}});
                    }
                    // Decoded before the lock is taken, so invalid text leaves the current archive
                    // untouched.
                    const auto bytes = base64UrlDecode(text); // reads both alphabets
                    if (!bytes)
                        return controlAnswer(res, 400, json{{"error", "base64 is not valid"}});
                    std::lock_guard lock(context.archiveMutex);
                    context.archive = *bytes;
                    controlAnswer(res, 200, json{{"stat", "ok"}});
                });
    // The next request of every /changing/ file gets new content.
    server.Post("/__control/change_file", [&context](const httplib::Request &, httplib::Response &res) {
        // The answer carries the number after the increase, so a caller can tell successive
        // changes apart.
        controlAnswer(res, 200, json{{"generation", ++context.changingGeneration}});
    });
    server.Post(
        "/__control/sign", [&context, parseBody](const httplib::Request &req, httplib::Response &res) {
            const json spec = parseBody(req);
            if (!spec.is_object() || !spec.contains("url") || !spec["url"].is_string())
                return controlAnswer(res, 400, json{{"error", "url (text) is required"}});
            // A missing or non-integer ttl falls back to 3600 seconds, one hour. Negative integers
            // pass through on purpose, since they yield an expired link.
            const int64_t ttl =
                spec.contains("ttl") && spec["ttl"].is_number_integer() ? spec["ttl"].get<int64_t>() : 3600;
            const std::string name =
                spec.contains("name") && spec["name"].is_string() ? spec["name"].get<std::string>() : std::string();
            controlAnswer(res, 200,
                          json{{"link", signedLink(context, spec["url"].get<std::string>(), ttl, name)}});
        });
    // Changes top-level keys of one fixture for the rest of the run (until
    // reset): {"fixture": "splash", "set": {"version": "16"}}; null removes a key.
    server.Post("/__control/patch", [&context, parseBody](const httplib::Request &req,
                                                          httplib::Response &res) {
        const json spec = parseBody(req);
        if (!spec.is_object() || !spec.contains("fixture") || !spec["fixture"].is_string() ||
            !spec.contains("set") || !spec["set"].is_object())
            return controlAnswer(res, 400, json{{"error", "fixture (text) and set (object) are required"}});
        std::lock_guard lock(context.state.mutex);
        // Looking up an unknown name gives a null value, which the next check turns into a 400; a
        // fixture that is an array is refused the same way.
        json &fixture = context.state.fixtures[spec["fixture"].get<std::string>()];
        if (!fixture.is_object())
            return controlAnswer(res, 400, json{{"error", "no such fixture object"}});
        // Merges key by key at the top level: a nested object in "set" replaces the old one as a
        // whole, and keys not mentioned keep their values. Erasing an absent key does nothing.
        for (const auto &[key, value] : spec["set"].items()) {
            if (value.is_null())
                fixture.erase(key);
            else
                fixture[key] = value;
        }
        controlAnswer(res, 200, json{{"stat", "ok"}});
    });
    // Ends sessions on the server side: one token, or every session;
    // {"expire": true} lets them run out instead of revoking them.
    server.Post("/__control/revoke",
                [&context, parseBody](const httplib::Request &req, httplib::Response &res) {
                    const json spec = parseBody(req);
                    if (!spec.is_object())
                        return controlAnswer(res, 400, json{{"error", "body must be a JSON object"}});
                    std::lock_guard lock(context.state.mutex);
                    int count = 0;
                    // Goes through all sessions under the state lock. A body with neither "all"
                    // nor a matching "token" changes nothing and still gets a 200 with "revoked":
                    // 0.
                    for (auto &[token, session] : context.state.sessions) {
                        if (spec.value("all", false) || (spec.contains("token") && spec["token"] == token)) {
                            // "expire": the session runs out instead of being revoked.
                            if (spec.value("expire", false))
                                session.expiresAt = nowSeconds() - 1;
                            else
                                session.revoked = true;
                            ++count;
                        }
                    }
                    controlAnswer(res, 200, json{{"stat", "ok"}, {"revoked", count}});
                });
}

// Applies the same handlers and limits to a listener. It has to run before the bind, because the
// socket options are used when the socket is made.
void configure(httplib::Server &server, ServerContext &context) {
    server.set_pre_routing_handler([&context](const httplib::Request &req, httplib::Response &res) {
        return preRoute(context, req, res);
    });
    // Catches what a route handler throws, for example a JSON value of the wrong type. The body is
    // set directly rather than through sendJson, so a pending cut or rate does not affect it.
    server.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        res.status = 1000;
        res.set_content(json{{"stat", "error"}, {"error_message", "خطای سرور! مجدد امتحان نمایید"}}.dump(),
                        "application/json; charset=utf-8");
    });
    // Enough workers for the program's parallel connections (images, API,
    // downloads) even while keep-alive connections hold theirs.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // A connection may carry up to 1000 requests before it is closed, so clients that reuse
    // connections seldom have to reconnect.
    server.set_keep_alive_max_count(1000);
    // Request bodies are limited to 8 MiB, which also bounds an archive uploaded as base64: the
    // text grows by a third, leaving room for less than 6 MiB of data.
    server.set_payload_max_length(8 << 20);
    server.set_tcp_nodelay(true);
}

} // namespace

int main(int argc, char **argv) {
    // A client that hangs up during a transfer would otherwise end the whole process with SIGPIPE;
    // ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Created before the servers and destroyed after them, as their handlers hold references to
    // it.
    auto context = std::make_unique<ServerContext>();
    // Exit code 2 stands for wrong arguments, 1 for a failure while starting.
    if (!parseArgs(argc, argv, context->options)) {
        usage();
        return 2;
    }
    // Has to come before randombytes_buf and other libsodium calls; a negative result means the
    // library cannot be used.
    if (sodium_init() < 0) {
        std::cerr << "devserver: libsodium failed to start" << std::endl;
        return 1;
    }
    ::mkdir(context->options.stateDir.c_str(), 0700);
    // A fresh random secret for each run, so nothing derived from it stays valid across a restart.
    unsigned char secret[32];
    randombytes_buf(secret, sizeof secret);
    context->linkSecret = hexEncode(secret, sizeof secret);

    try {
        const TlsFiles tls = ensureTlsFiles(context->options.stateDir);
        httplib::Server api;
        httplib::SSLServer secure(tls.certPem.c_str(), tls.keyPem.c_str());
        if (!secure.is_valid())
            throw std::runtime_error("the TLS listener could not load its certificate");
        // Configured before binding: the listening socket takes TCP_NODELAY
        // only when it is made, and without it every TLS answer (headers and
        // body in separate records) waited 40 ms for a delayed ACK.
        for (httplib::Server *server : {&api, static_cast<httplib::Server *>(&secure)})
            configure(*server, *context);

        // With port 0 the system picks a port and the bind call returns it, or -1 on failure. A
        // fixed port yields itself or -1. Both cases can thus be checked with the one test for <=
        // 0 below.
        context->apiPort =
            context->options.apiPort == 0
                ? api.bind_to_any_port("127.0.0.1")
                : (api.bind_to_port("127.0.0.1", context->options.apiPort) ? context->options.apiPort : -1);
        context->tlsPort =
            context->options.tlsPort == 0
                ? secure.bind_to_any_port("127.0.0.1")
                : (secure.bind_to_port("127.0.0.1", context->options.tlsPort) ? context->options.tlsPort
                                                                              : -1);
        if (context->apiPort <= 0 || context->tlsPort <= 0)
            throw std::runtime_error("could not bind the listeners");

        // Comes after the bind because apiOrigin() is needed here, and with port 0 the real port
        // is not known earlier.
        context->state.load(context->options.fixturesDir, context->apiOrigin());
        prepareBootstrapArchives(*context);
        prepareInstaller(*context);

        // Both listeners serve the control and file routes, but apiHost is true just for the plain
        // one. The API routes go to the plain listener alone and the config routes to the TLS one.
        for (httplib::Server *server : {&api, static_cast<httplib::Server *>(&secure)}) {
            installControlRoutes(*server, *context);
            installFileRoutes(*server, *context, server == &api);
        }
        installApiRoutes(api, *context);
        installConfigRoutes(secure, *context);

        // Started after all routes are registered, since httplib does not guard its handler lists
        // against changes while requests are being served.
        std::thread tlsThread([&secure] { secure.listen_after_bind(); });
        std::thread apiThread([&api] { api.listen_after_bind(); });
        // Both sockets are bound and listening already (bind_* calls listen());
        // the threads only start accepting, so a client may connect right away.
        std::cout << "READY api=" << context->apiPort << " tls=" << context->tlsPort << std::endl;
        // The servers live on this stack frame and the threads use them by reference, so main must
        // wait here until both listeners have ended.
        apiThread.join();
        tlsThread.join();
    } catch (const std::exception &e) {
        std::cerr << "devserver: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
