/*
 * Answers API calls over HTTP: it finds the endpoint named in the URL, gathers the caller's
 * fields, checks the session and sends back JSON with a "stat" field. Both routes lead to
 * handle(), which fills an ApiCall, runs the table's handler under the state mutex and turns
 * exceptions into error answers. Handlers read fields through the ApiCall accessors, where the
 * JSON body comes before request parameters, and can build replies with ok(), refused() and
 * pageOf().
 */
#include "api_router.h"

#include "http_body.h"

#include <iostream>

namespace devserver {

bool ApiCall::has(const std::string &key) const {
    return (body.contains(key) && !body[key].is_null()) || (request && request->has_param(key));
}

// Integers come back as decimal text, so a client may send an id as 7 or "7". A null body field
// gives an empty string without looking at the request parameters.
std::string ApiCall::text(const std::string &key) const {
    if (body.contains(key)) {
        const auto &v = body[key];
        if (v.is_string())
            return v.get<std::string>();
        if (v.is_number_integer())
            return std::to_string(v.get<int64_t>());
        if (v.is_null())
            return {};
        throw BadRequest("field " + key + " has the wrong type");
    }
    if (request && request->has_param(key))
        return request->get_param_value(key);
    return {};
}

// The fallback covers only missing, null or empty values; text that is present but malformed
// throws BadRequest.
int64_t ApiCall::integer(const std::string &key, int64_t fallback) const {
    if (body.contains(key) && body[key].is_number_integer())
        return body[key].get<int64_t>();
    const std::string t = text(key);
    if (t.empty())
        return fallback;
    try {
        size_t used = 0;
        const int64_t v = std::stoll(t, &used);
        // stoll stops at the first non-digit: "12abc" yields 12 with used at 2, not 5, so it is
        // rejected.
        if (used != t.size())
            throw BadRequest("field " + key + " is not a number");
        return v;
    } catch (const std::logic_error &) {
        throw BadRequest("field " + key + " is not a number");
    }
}

ApiResult ok(json fields) {
    json body = json{{"stat", "ok"}};
    for (auto &[k, v] : fields.items())
        body[k] = v;
    return {200, body};
}

// The HTTP status stays 200, so the client has to read "stat" to notice the refusal.
ApiResult refused(const std::string &persianMessage) {
    return {200, json{{"stat", "error"}, {"error_message", persianMessage}}};
}

// Pages count from 1 and pageSize must be positive. With 45 items and pageSize 20, (45 + 19) / 20
// gives 3 pages, and page 3 holds indexes 40 to 44. An empty list still reports one page, and a
// page past the end gets an empty list.
json pageOf(const json &items, int page, int pageSize, const char *listKey) {
    const int total = static_cast<int>(items.size());
    const int pages = std::max(1, (total + pageSize - 1) / pageSize);
    json list = json::array();
    for (int i = (page - 1) * pageSize; i < std::min(total, page * pageSize); ++i)
        list.push_back(items[i]);
    return json{{listKey, list}, {"totalpage", pages}};
}

namespace {

void answer(httplib::Response &res, int status, const json &body) {
    sendJson(res, body.dump(), status);
}

void answerError(httplib::Response &res, int status, const std::string &message) {
    answer(res, status, json{{"stat", "error"}, {"error_message", message}});
}

const EndpointTable &table() {
    // Built on the first call and shared afterwards; initialization of a local static is
    // thread-safe.
    static const EndpointTable t = [] {
        EndpointTable built;
        registerCatalogueEndpoints(built);
        registerAccountEndpoints(built);
        registerUserEndpoints(built);
        return built;
    }();
    return t;
}

void handle(ServerContext &context, const httplib::Request &req, httplib::Response &res) {
    const std::string name = req.matches[1];
    const auto it = table().find(name);
    if (it == table().end()) {
        answerError(res, kStatusNoEndpoint, "آدرس درخواستی وجود ندارد");
        return;
    }
    ApiCall call;
    call.endpoint = name;
    call.request = &req;
    if (!req.body.empty()) {
        // With exceptions off, a syntax error yields a discarded value, which is tested below.
        json parsed = json::parse(req.body, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            answerError(res, 400, "درخواست نامعتبر است");
            return;
        }
        call.body = std::move(parsed);
    }
    try {
        call.token = call.text("token");
        std::string userIdText = call.text("user_id");
        // The request form sends these placeholders, which the client replaces
        // only for a signed-in user: they mean "no session", not an ended one.
        if (call.token == "USER_TOKEN") {
            call.token.clear();
            userIdText.clear();
        }
        // Held through the session check and the handler, so handlers run one at a time and start
        // with the mutex already locked.
        std::lock_guard lock(context.state.mutex);
        if (!call.token.empty()) {
            const auto check = context.state.check(call.token, userIdText, &call.userId);
            // An ended session is refused even where the endpoint needs no user.
            if (check == SessionCheck::Ended) {
                answerError(res, kStatusSessionEnded, "نشست شما به پایان رسیده است، دوباره وارد شوید");
                return;
            }
            call.signedIn = check == SessionCheck::Valid;
        }
        if (it->second.needsUser && !call.signedIn) {
            answerError(res, kStatusSignInNeeded, "ابتدا به حساب کاربری خود وارد شوید");
            return;
        }
        ApiResult result = it->second.handler(context, call);
        answer(res, result.status, result.body);
    } catch (const BadRequest &e) {
        std::cerr << "devserver: bad request to " << name << ": " << e.what() << std::endl;
        answerError(res, 400, "درخواست نامعتبر است");
    } catch (const std::exception &e) {
        std::cerr << "devserver: failure in " << name << ": " << e.what() << std::endl;
        answerError(res, kStatusServerError, "خطای سرور! مجدد امتحان نمایید");
    }
}

} // namespace

void installApiRoutes(httplib::Server &server, ServerContext &context) {
    // The context is captured by reference, so it must outlive the server's use of these routes.
    auto handler = [&context](const httplib::Request &req, httplib::Response &res) {
        handle(context, req, res);
    };
    server.Get(R"(/win/3/([^/]*))", handler);
    server.Post(R"(/win/3/([^/]*))", handler);
}

} // namespace devserver
