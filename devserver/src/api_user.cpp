// Endpoints of a signed-in user's own things: viewing positions and history,
// player preferences, watchlist and lists, plans, wallet, tickets,
// notifications and title requests.
#include "api_router.h"
#include "catalogue_view.h"
#include "util.h"

#include <algorithm>

namespace devserver {

namespace {

// Both branches give a reference that outlives the call: the fixture itself, or a static empty
// object when the name is absent. Callers can therefore keep a `const json &` or a pointer into it
// without a copy.
const json &fixtureObject(ServerContext &c, const char *name) {
    static const json empty = json::object();
    return c.state.fixtures.contains(name) ? c.state.fixtures[name] : empty;
}

// Page size from the request, held between 1 and 100: `per_page=500` gives 100, `per_page=0` gives
// 1. `fallback` is used when the key is absent, and each endpoint passes its own.
int perPage(ApiCall &call, int fallback) {
    return static_cast<int>(std::clamp<int64_t>(call.integer("per_page", fallback), 1, 100));
}

// Points into the shared state, so a write through it changes the account itself. Callers that
// only read the name or wallet handle null.
json *currentUser(ServerContext &c, ApiCall &call) {
    return c.state.findUser(call.userId);
}

// The balance is the sum of two numbers: the "wallet" of the account record and the "wallet" of
// the user's data, which takes the purchases and charges. An account with 50000 that has spent
// 30000 holds -30000 in its data, and the sum is 20000. The second must already be a number, as
// `get<int>` throws on null.
int walletBalance(ServerContext &c, ApiCall &call) {
    const json *u = currentUser(c, call);
    return (u ? u->value("wallet", 0) : 0) + c.state.dataOf(call.userId)["wallet"].get<int>();
}

// Gives the value of nowSeconds() as text, not a calendar date, in spite of the name. It fills the
// date and timestamp fields of purchases, charges and ticket messages.
std::string today() {
    return std::to_string(nowSeconds());
}

// --- playback ---

ApiResult playTime(ServerContext &c, ApiCall &call) {
    // A missing "id" becomes 0 and goes through the same lookup as any other id. The title is
    // resolved first because its type decides whether season and episode are required.
    const int id = static_cast<int>(call.integer("id", 0));
    const json *title = c.state.title(id);
    if (!title)
        return refused("عنوان مورد نظر یافت نشد");
    // The default of -1 makes a missing "current" fail the check below, while a sent 0 passes. A
    // missing "duration" counts as 0 and is accepted.
    const int64_t current = call.integer("current", -1), duration = call.integer("duration", 0);
    if (current < 0 || duration < 0)
        return refused("زمان پخش نامعتبر است");
    // A series position needs both season and episode. Other titles pass `s` and `e` on as they
    // came, empty when absent.
    const bool series = title->value("type", "") == "series";
    const std::string s = call.text("s"), e = call.text("e");
    if (series && (s.empty() || e.empty()))
        return refused("فصل و قسمت مشخص نشده است");
    // The stand-in keeps whatever position it is sent, 0 included, as the
    // service does; not reporting 0 over a real position is the program's job.
    c.state.recordPosition(call.userId, *title, s, e, current, duration);
    return ok(json{{"message", "ثبت شد"}});
}

// The settings userPlayerSubmit accepts. They are the same eight names as the defaults in
// userPlayer, so a new setting has to be added in both places: without an entry here it cannot be
// saved, and without a default it is missing from the answer until the user saves it.
const char *kPlayerKeys[] = {"quality",    "enable",       "size",      "color",
                             "background", "sub_position", "sub_en_fa", "speed"};

// Starts from the full set of defaults and lays the saved values over it, so a user who has
// changed only "size" still receives all eight settings.
ApiResult userPlayer(ServerContext &c, ApiCall &call) {
    json defaults = json{{"quality", 1},    {"enable", 0},       {"size", 2},      {"color", 0},
                         {"background", 0}, {"sub_position", 1}, {"sub_en_fa", 0}, {"speed", 1}};
    const json &saved = c.state.dataOf(call.userId)["player"];
    for (auto &[k, v] : saved.items())
        defaults[k] = v;
    return ok(defaults);
}

// The key is checked against the list before it is used as an index, because `[]` on a json object
// creates whatever key it is given. Values are stored as whole numbers: a missing value is saved
// as 0, and text that is not a number raises BadRequest.
ApiResult userPlayerSubmit(ServerContext &c, ApiCall &call) {
    const std::string key = call.text("key");
    if (std::find_if(std::begin(kPlayerKeys), std::end(kPlayerKeys),
                     [&](const char *k) { return key == k; }) == std::end(kPlayerKeys))
        return refused("تنظیم نامعتبر است");
    c.state.dataOf(call.userId)["player"][key] = call.integer("value", 0);
    return ok();
}

// Filters the user's view entries by kind, then pages what is left, so that "totalpage" counts the
// filtered entries and not the whole history.
ApiResult userView(ServerContext &c, ApiCall &call) {
    json entries = json::array();
    for (auto &entry : viewEntries(c, call.userId)) {
        // The entry made for display is traced back to the stored one by its play id, since the
        // title id needed for the lookup is read from the stored record.
        const json &raw = c.state.dataOf(call.userId)["views"][entry["play_id"].get<std::string>()];
        const json *title = c.state.title(raw.value("title_id", 0));
        // When the title is no longer in the catalogue, both flags stay false. Such an entry drops
        // out of the anime and korean filters but passes the foreign one.
        const bool anime = title && title->value("_anime", 0) == 1;
        bool korean = false;
        if (title) {
            for (const auto &country : (*title)["country"])
                korean = korean || country.value("key", 0) == 8;
        }
        // Each filter that is "1" removes what does not fit, so filters combine as "and". With
        // both anime and foreign set nothing remains, because foreign here means neither anime nor
        // korean.
        if (call.text("anime") == "1" && !anime)
            continue;
        if (call.text("korean") == "1" && !korean)
            continue;
        if (call.text("foreign") == "1" && (anime || korean))
            continue;
        entries.push_back(entry);
    }
    return ok(pageOf(entries, call.page(), perPage(call, 20)));
}

// Takes a play id but removes by title id. If entries A and B belong to title 7 and C to title 9,
// removing A leaves only C.
ApiResult userViewRemove(ServerContext &c, ApiCall &call) {
    json &views = c.state.dataOf(call.userId)["views"];
    const std::string playId = call.text("play_id");
    if (!views.contains(playId))
        return refused("مورد مورد نظر یافت نشد");
    // The entry stands for the whole title: older episodes go with it.
    const int titleId = views[playId].value("title_id", 0);
    // The entries to keep are copied into a new object, which avoids erasing from `views` while it
    // is being iterated. `views` is a reference into the user's data, so the assignment after the
    // loop is what stores the result.
    json kept = json::object();
    for (const auto &[key, value] : views.items()) {
        if (value.value("title_id", 0) != titleId)
            kept[key] = value;
    }
    views = kept;
    return ok();
}

// --- lists and watchlist ---

json *findList(ServerContext &c, ApiCall &call, const std::string &id) {
    // Looks only through the caller's own lists, so the id of another user's list is reported as
    // not found. The pointer returned leads into the stored array: edits through it are kept, but
    // adding or erasing a list can invalidate it.
    for (auto &l : c.state.dataOf(call.userId)["lists"]) {
        if (l.value("id", "") == id)
            return &l;
    }
    return nullptr;
}

// Builds a short card for each list. "public" is stored but "is_private" is sent, so the flag is
// turned round here; a list without the flag counts as public.
ApiResult userList(ServerContext &c, ApiCall &call) {
    json list = json::array();
    for (const auto &l : c.state.dataOf(call.userId)["lists"]) {
        json images = json::array();
        for (const auto &m : l["items"]) {
            // At most four posters are collected, skipping titles the catalogue does not know.
            // "count" still includes those: with six items of which the first is unknown, the card
            // says 6 and shows the posters of items two to five.
            if (const json *t = c.state.title(m.get<int>()); t && images.size() < 4)
                images.push_back((*t)["poster"]);
        }
        list.push_back(json{{"id", l["id"]},
                            {"title", l["title"]},
                            {"date", l["date"]},
                            {"count", static_cast<int>(l["items"].size())},
                            {"images", images},
                            {"is_private", l.value("public", true) ? 0 : 1},
                            {"description", l.value("description", "")},
                            {"type", l.value("type", "movie")}});
    }
    return ok(pageOf(list, call.page(), perPage(call, 25)));
}

// Creates a list when "id" is empty and edits the one named otherwise. All checks come before the
// first write, so a refused request changes nothing.
ApiResult userListSubmit(ServerContext &c, ApiCall &call) {
    const std::string title = call.text("title"), id = call.text("id"), type = call.text("type");
    // Finds no character other than a space, which covers both an empty title and one made of
    // spaces.
    if (title.find_first_not_of(' ') == std::string::npos)
        return refused("عنوان لیست را وارد کنید");
    if (!type.empty() && type != "movie" && type != "series")
        return refused("نوع لیست نامعتبر است");
    const bool isPrivate = call.integer("is_private", 0) == 1;
    if (!id.empty()) {
        // An edit replaces title, description and privacy, and an absent description becomes
        // empty. The type changes only when one is sent; items and date stay as they were.
        json *l = findList(c, call, id);
        if (!l)
            return refused("لیست مورد نظر یافت نشد");
        (*l)["title"] = title;
        (*l)["description"] = call.text("description");
        (*l)["public"] = !isPrivate;
        if (!type.empty())
            (*l)["type"] = type;
        return ok(json{{"id", id}});
    }
    // The counter is shared with purchases, charges, tickets, title requests and generated
    // addresses, so ids drawn from it do not repeat between these kinds.
    const std::string newId = std::to_string(c.state.nextId++);
    c.state.dataOf(call.userId)["lists"].push_back(json{{"id", newId},
                                                        {"title", title},
                                                        {"description", call.text("description")},
                                                        {"type", type.empty() ? "movie" : type},
                                                        {"public", !isPrivate},
                                                        {"date", "۱۴۰۵/۰۹/۲۴"},
                                                        {"items", json::array()}});
    return ok(json{{"id", newId}});
}

ApiResult userListRemove(ServerContext &c, ApiCall &call) {
    json &lists = c.state.dataOf(call.userId)["lists"];
    const std::string id = call.text("id");
    // Returns straight after the erase, since erasing from the array invalidates the iterator the
    // loop would go on with.
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        if ((*it).value("id", "") == id) {
            lists.erase(it);
            return ok();
        }
    }
    return refused("لیست مورد نظر یافت نشد");
}

// Keeps two rules for the items of a list: the title must exist in the catalogue, and it may
// appear only once.
ApiResult userListAddItem(ServerContext &c, ApiCall &call) {
    json *l = findList(c, call, call.text("id"));
    if (!l)
        return refused("لیست مورد نظر یافت نشد");
    const int postId = static_cast<int>(call.integer("post_id", 0));
    if (!c.state.title(postId))
        return refused("عنوان مورد نظر یافت نشد");
    json &items = (*l)["items"];
    if (std::find(items.begin(), items.end(), postId) != items.end())
        return refused("این عنوان در لیست وجود دارد");
    // Goes in at the front, so the latest additions come first and are the ones whose posters
    // userList shows.
    items.insert(items.begin(), postId);
    return ok();
}

// Does not ask the catalogue about the title, so an item whose title has since disappeared can
// still be taken off the list.
ApiResult userListRemoveItem(ServerContext &c, ApiCall &call) {
    json *l = findList(c, call, call.text("id"));
    if (!l)
        return refused("لیست مورد نظر یافت نشد");
    const int postId = static_cast<int>(call.integer("post_id", 0));
    json &items = (*l)["items"];
    const auto it = std::find(items.begin(), items.end(), postId);
    if (it == items.end())
        return refused("این عنوان در لیست نیست");
    items.erase(it);
    return ok();
}

// Whether a title comes from one of the countries named.
bool fromCountry(const json &title, std::initializer_list<const char *> names) {
    // Tested before `[]` is used, because on a const json that operator must not be given a
    // missing key. A title without a country list matches no name.
    if (!title.contains("country") || !title["country"].is_array())
        return false;
    for (const auto &country : title["country"]) {
        for (const char *name : names) {
            if (country.value("text", "") == name)
                return true;
        }
    }
    return false;
}

// Walks the user's marks in stored order and drops titles that are unknown or fail a filter. The
// kinds differ from those of userView: korean here covers five countries matched by their
// displayed name, and foreign excludes only Iran, so an anime from Japan passes anime, korean and
// foreign alike.
ApiResult userMarks(ServerContext &c, ApiCall &call) {
    const std::string type = call.text("type");
    // The kinds of the watchlist's filter: anime, East Asian, foreign (not Iranian).
    const bool anime = call.text("anime") == "1", korean = call.text("korean") == "1",
               foreign = call.text("foreign") == "1";
    json list = json::array();
    for (const auto &m : c.state.dataOf(call.userId)["marks"]) {
        const json *t = c.state.title(m.get<int>());
        if (!t || (!type.empty() && t->value("type", "") != type))
            continue;
        if (anime && t->value("_anime", 0) != 1)
            continue;
        if (korean && !fromCountry(*t, {"کره جنوبی", "ژاپن", "چین", "تایوان", "هنگ کنگ"}))
            continue;
        if (foreign && fromCountry(*t, {"ایران"}))
            continue;
        list.push_back(titleSummary(c, *t, call.userId));
    }
    // Paging comes after filtering, so page numbers refer to the filtered list.
    return ok(pageOf(list, call.page(), perPage(call, 20)));
}

// --- plans and wallet ---

ApiResult subscriptionPlans(ServerContext &c, ApiCall &) {
    // Served without a signed-in user, so nothing here may depend on a user id; this is why the
    // call parameter is unnamed.
    const json &plans = fixtureObject(c, "plans");
    json list = json::array();
    for (const auto &p : plans["list"]) {
        // A copy, so that the fixture keeps "months" and "offer_seconds". walletSubscription still
        // needs the months after they have been taken out of the answer.
        json plan = p;
        const int64_t offer = p.value("offer_seconds", int64_t{0});
        plan.erase("months");
        plan.erase("offer_seconds");
        // Splits the seconds left into parts beside the total. An offer of 100000 gives d=1, h=3
        // (13600 / 3600), m=46 (2800 / 60) and s=40.
        if (offer > 0) // only limited offers carry the time left
            plan["time"] = json{{"d", offer / 86400},
                                {"h", offer % 86400 / 3600},
                                {"m", offer % 3600 / 60},
                                {"s", offer % 60},
                                {"time", offer}};
        list.push_back(plan);
    }
    return ok(json{{"list", list},
                   {"gateways", plans["gateways"]},
                   {"domain_app_gateway", plans["domain_app_gateway"]},
                   {"vip_page_message", plans["vip_page_message"]},
                   {"vip_page_message_after_select_plan", plans["vip_page_message_after_select_plan"]},
                   {"totalpage", 1}});
}

// Returns a pointer into the plan fixture, not a copy, or null for an unknown id. It sees the full
// record, including the fields subscriptionPlans removes.
const json *findPlan(ServerContext &c, const std::string &id) {
    for (const auto &p : fixtureObject(c, "plans")["list"]) {
        if (p.value("id", "") == id)
            return &p;
    }
    return nullptr;
}

// The sample purchases and wallet charges of an account (plans.json,
// "sample_history" and "sample_charges" by user id), given to it once.
void seedPaymentSamples(ServerContext &c, ApiCall &call) {
    // Called before the endpoints below read or extend the purchases and charges. The flag lives
    // in the user's data, so a second call does nothing and the samples are not added twice.
    json &data = c.state.dataOf(call.userId);
    if (data.value("payment_samples", false))
        return;
    data["payment_samples"] = true;
    const std::string key = std::to_string(call.userId);
    const json &plans = fixtureObject(c, "plans");
    // Both are made arrays even when the account has no samples, since later code pages them or
    // inserts at their start.
    if (!data["history"].is_array())
        data["history"] = json::array();
    if (!data["charges"].is_array())
        data["charges"] = json::array();
    if (plans.contains("sample_history") && plans["sample_history"].contains(key))
        for (const auto &e : plans["sample_history"][key])
            data["history"].push_back(e);
    if (plans.contains("sample_charges") && plans["sample_charges"].contains(key))
        for (const auto &e : plans["sample_charges"][key])
            data["charges"].push_back(e);
}

// Seeds first, so the samples show even if the user opens the history before buying anything.
ApiResult subscriptionHistory(ServerContext &c, ApiCall &call) {
    seedPaymentSamples(c, call);
    return ok(pageOf(c.state.dataOf(call.userId)["history"], call.page(), perPage(call, 25)));
}

// A check only: nothing is stored and the code is not used up. "amount_pay" is the plan's full
// price and "percent" is sent beside it; walletSubscription works out the reduced price itself.
ApiResult checkDiscount(ServerContext &c, ApiCall &call) {
    const json *plan = findPlan(c, call.text("plan_id"));
    if (!plan)
        return refused("طرح مورد نظر یافت نشد");
    const json &codes = fixtureObject(c, "service")["discount_codes"];
    const std::string code = call.text("code");
    if (code.empty() || !codes.contains(code))
        return refused("کد تخفیف نامعتبر است");
    // Prices are kept as text in the fixture, and std::stoi throws if the text does not start with
    // a number.
    return ok(json{{"amount_pay", std::stoi(plan->value("amount_pay", "0"))},
                   {"percent", codes[code].get<int>()},
                   {"message", "کد تخفیف اعمال شد"}});
}

// Pays for a plan from the wallet. Plan, discount code and balance are checked in that order
// before any money moves, and the price is computed here from the fixture, not taken from the
// request.
ApiResult walletSubscription(ServerContext &c, ApiCall &call) {
    const json *plan = findPlan(c, call.text("plan"));
    if (!plan)
        return refused("طرح مورد نظر یافت نشد");
    int price = std::stoi(plan->value("amount_pay", "0"));
    const std::string discount = call.text("discount");
    const json &codes = fixtureObject(c, "service")["discount_codes"];
    if (!discount.empty()) {
        if (!codes.contains(discount))
            return refused("کد تخفیف نامعتبر است");
        // Integer division rounds the discount down: 15 percent of 99999 is 14999, which leaves
        // 85000 to pay.
        price -= price * codes[discount].get<int>() / 100;
    }
    // Needed before the purchase is recorded: it turns "history" into an array, and inserting into
    // a null json value would throw.
    seedPaymentSamples(c, call);
    const int balance = walletBalance(c, call);
    if (balance < price) {
        // A short balance is answered with HTTP status 200 and "stat" set to error, with a
        // separate "help" text telling the user to charge the wallet.
        return {200, json{{"stat", "error"},
                          {"error_message", "موجودی کیف پول کافی نیست"},
                          {"help", "ابتدا کیف پول خود را شارژ کنید"}}};
    }
    json &data = c.state.dataOf(call.userId);
    // Only the wallet in the user's data is lowered. It may go below zero, because the balance
    // checked above also includes the amount on the account record.
    data["wallet"] = data["wallet"].get<int>() - price;
    // The days are added to those the account already has, with 30 for each month of the plan: 10
    // days left and a three-month plan give 100. A plan without "months" counts as one month.
    json *u = currentUser(c, call);
    (*u)["subscription_days"] = (*u).value("subscription_days", 0) + 30 * plan->value("months", 1);
    const std::string id = std::to_string(c.state.nextId++);
    // Inserted at the front, so the first page of subscriptionHistory opens with the latest
    // purchase. The amount recorded is the price after the discount.
    data["history"].insert(data["history"].begin(), json{{"id", id},
                                                         {"amount", std::to_string(price)},
                                                         {"code", "TX" + id},
                                                         {"status_color", "green"},
                                                         {"status_text", "پرداخت شده"},
                                                         {"date_add", today()}});
    return ok(json{{"message", "اشتراک شما با موفقیت فعال شد"}});
}

ApiResult walletChargeMethods(ServerContext &c, ApiCall &call) {
    json list = json::array();
    const json &created = c.state.dataOf(call.userId)["addresses"];
    // Taken by value on purpose: the changes below are for this user, and a reference would write
    // one user's address into the shared fixture.
    for (auto m : fixtureObject(c, "plans")["methods"]) {
        const std::string key = m.value("method", "");
        // A method that needs an address is sent unchanged until walletCreateAddress has stored
        // one for this user. After that the flag is cleared and address, comment and qr are filled
        // in. "addresses" may still be null, hence the object test.
        if (m.value("need_create_address", false) && created.is_object() && created.contains(key)) {
            m["need_create_address"] = false;
            m["address"] = created[key];
            m["comment"] =
                "شناسه‌ی کاربر " + std::to_string(call.userId) + " را در توضیح پرداخت بنویسید";
            m["qr"] = "sample:" + created[key].get<std::string>();
        }
        list.push_back(m);
    }
    return ok(json{{"list", list}});
}

// Accepts only methods marked as needing an address; others are refused like unknown ones. Calling
// it again for the same method replaces the earlier address, as the counter has moved on.
ApiResult walletCreateAddress(ServerContext &c, ApiCall &call) {
    const std::string method = call.text("method");
    for (const auto &m : fixtureObject(c, "plans")["methods"]) {
        if (m.value("method", "") == method && m.value("need_create_address", false)) {
            json &addresses = c.state.dataOf(call.userId)["addresses"];
            if (!addresses.is_object())
                addresses = json::object();
            // For user 12 with the counter at 340 this gives TSAMPLE12ADDR340.
            addresses[method] =
                "TSAMPLE" + std::to_string(call.userId) + "ADDR" + std::to_string(c.state.nextId++);
            return ok(json{{"address", addresses[method]}});
        }
    }
    return refused("روش پرداخت نامعتبر است");
}

// Seeds the samples, then pages the charges, with an empty array standing in for a value that is
// not one.
ApiResult walletHistory(ServerContext &c, ApiCall &call) {
    seedPaymentSamples(c, call);
    const json &charges = c.state.dataOf(call.userId)["charges"];
    return ok(pageOf(charges.is_array() ? charges : json::array(), call.page(), perPage(call, 25)));
}

ApiResult walletPayeerSubmit(ServerContext &c, ApiCall &call) {
    const std::string tx = call.text("payeer_transaction");
    // A writable reference into the shared fixtures, so the erase below removes the transaction
    // for every user, not just the caller. If the key is missing, `[]` creates a null, `contains`
    // gives false and the request is refused.
    json &known = c.state.fixtures["plans"]["payeer_transactions"];
    if (tx.empty() || !known.contains(tx))
        return refused("تراکنش پایر یافت نشد");
    // Read before the erase, which destroys the value.
    const int amount = known[tx].get<int>();
    known.erase(tx); // a transaction charges the wallet once
    seedPaymentSamples(c, call);
    json &data = c.state.dataOf(call.userId);
    // Charges go to the same per-user number that walletSubscription lowers, so walletBalance
    // picks them up at once.
    data["wallet"] = data["wallet"].get<int>() + amount;
    if (!data["charges"].is_array())
        data["charges"] = json::array();
    data["charges"].insert(data["charges"].begin(), json{{"id", std::to_string(c.state.nextId++)},
                                                         {"amount", std::to_string(amount)},
                                                         {"token", tx},
                                                         {"method", "پایر"},
                                                         {"date", today()}});
    return ok(json{{"message", "کیف پول شما شارژ شد"}});
}

// --- tickets ---

json *findTicket(ServerContext &c, ApiCall &call) {
    // The owner is matched as well as the id, so a ticket of another user is answered as not
    // found. Viewing, replying and closing all go through here and rely on that check.
    const std::string id = call.text("id");
    for (auto &t : c.state.tickets) {
        if (t.value("id", "") == id && t.value("user_id", 0) == call.userId)
            return &t;
    }
    return nullptr;
}

ApiResult ticketList(ServerContext &c, ApiCall &call) {
    json list = json::array();
    // Tickets are appended as they are opened, so walking backwards lists the newest first.
    for (auto it = c.state.tickets.rbegin(); it != c.state.tickets.rend(); ++it) {
        const json &t = *it;
        if (t.value("user_id", 0) != call.userId)
            continue;
        // Only "end" and "answered" have their own colour and text; any other status, "open"
        // included, appears as waiting.
        const std::string status = t.value("status", "");
        list.push_back(json{{"id", t["id"]},
                            {"title", t["title"]},
                            {"status_color", status == "end"        ? "red"
                                             : status == "answered" ? "green"
                                                                    : "yellow"},
                            {"status_text", status == "end"        ? "بسته شده"
                                            : status == "answered" ? "پاسخ داده شده"
                                                                   : "در انتظار پاسخ"}});
    }
    return ok(pageOf(list, call.page(), perPage(call, 100)));
}

// Opens a ticket whose first message is the body sent. The section must be "mali" or "support",
// the two values ticketView turns into labels.
ApiResult ticketAdd(ServerContext &c, ApiCall &call) {
    const std::string title = call.text("title"), body = call.text("body"), type = call.text("type");
    if (title.empty() || body.empty())
        return refused("عنوان و متن تیکت را وارد کنید");
    if (type != "mali" && type != "support")
        return refused("بخش انتخاب‌شده نامعتبر است");
    const json *u = currentUser(c, call);
    const std::string id = std::to_string(c.state.nextId++);
    // "user_id" is a number on the ticket, where findTicket and ticketList compare it with the
    // caller's id, but text inside the message. The name is empty when the account is not found.
    c.state.tickets.push_back(
        json{{"id", id},
             {"user_id", call.userId},
             {"title", title},
             {"type", type},
             {"status", "open"},
             {"messages", json::array({json{{"is_support", 0},
                                            {"body", body},
                                            {"user_id", std::to_string(call.userId)},
                                            {"user_name", u ? (*u)["display_name"] : json("")},
                                            {"timestamp", today()},
                                            {"date", "امروز"}}})}});
    return ok(json{{"id", id}, {"message", "تیکت شما ثبت شد"}});
}

// Sends chosen fields, so "user_id" stays out of the top level of the answer. Any type other than
// "mali" gets the support label.
ApiResult ticketView(ServerContext &c, ApiCall &call) {
    const json *t = findTicket(c, call);
    if (!t)
        return refused("تیکت مورد نظر یافت نشد");
    return ok(json{{"id", (*t)["id"]},
                   {"title", (*t)["title"]},
                   {"status", (*t)["status"]},
                   {"type", (*t)["type"] == "mali" ? "مالی و فروش" : "پشتیبانی و فنی"},
                   {"messages", (*t)["messages"]}});
}

ApiResult ticketMessage(ServerContext &c, ApiCall &call) {
    json *t = findTicket(c, call);
    if (!t)
        return refused("تیکت مورد نظر یافت نشد");
    // Has to come before the status is set to "open" at the end, which would otherwise reopen a
    // closed ticket.
    if ((*t)["status"] == "end")
        return refused("این تیکت بسته شده است");
    const std::string body = call.text("body");
    // A body of nothing but spaces and line breaks is refused, as is an empty one.
    if (body.find_first_not_of(" \n") == std::string::npos)
        return refused("متن پیام را وارد کنید");
    const json *u = currentUser(c, call);
    (*t)["messages"].push_back(json{{"is_support", 0},
                                    {"body", body},
                                    {"user_id", std::to_string(call.userId)},
                                    {"user_name", u ? (*u)["display_name"] : json("")},
                                    {"timestamp", today()},
                                    {"date", "امروز"}});
    (*t)["status"] = "open";
    return ok();
}

// Moves the ticket to "end", after which both a new message and a second close are refused.
ApiResult ticketClose(ServerContext &c, ApiCall &call) {
    json *t = findTicket(c, call);
    if (!t)
        return refused("تیکت مورد نظر یافت نشد");
    if ((*t)["status"] == "end")
        return refused("این تیکت قبلاً بسته شده است");
    (*t)["status"] = "end";
    return ok(json{{"message", "تیکت بسته شد"}});
}

// --- notifications ---

ApiResult notifications(ServerContext &c, ApiCall &call) {
    // The notifications are shared by all users; what belongs to the user is this list of ids
    // already read. A notification is new when its id is not in it.
    const json &read = c.state.dataOf(call.userId)["read"];
    json list = json::array();
    int unread = 0;
    for (auto it = c.state.notifications.rbegin(); it != c.state.notifications.rend(); ++it) {
        const bool isNew = std::find(read.begin(), read.end(), (*it).value("id", 0)) == read.end();
        // Counted over all notifications before paging: with 30 of them and 28 read, every page
        // reports 2, even one that shows no new entry.
        unread += isNew ? 1 : 0;
        list.push_back(json{{"id", std::to_string((*it).value("id", 0))},
                            {"title", (*it)["title"]},
                            {"content", (*it)["content"]},
                            {"date_add", (*it)["date_add"]},
                            {"new", isNew}});
    }
    json out = pageOf(list, call.page(), perPage(call, 25));
    // At the top level "new" is the count as text, while inside each entry "new" is a boolean.
    out["new"] = std::to_string(unread);
    return ok(out);
}

ApiResult notificationsRead(ServerContext &c, ApiCall &call) {
    const int id = static_cast<int>(call.integer("id", 0));
    bool known = false;
    // Only ids of existing notifications may enter the read list; a missing "id" is looked up as
    // 0.
    for (const auto &n : c.state.notifications)
        known = known || n.value("id", 0) == id;
    if (!known)
        return refused("اعلان مورد نظر یافت نشد");
    json &read = c.state.dataOf(call.userId)["read"];
    // Marking the same notification twice succeeds without storing the id again.
    if (std::find(read.begin(), read.end(), id) == read.end())
        read.push_back(id);
    return ok();
}

// --- title requests ---

int openRequests(ServerContext &c, int userId) {
    int n = 0;
    // `&&` binds tighter than `?:`, so each request that is both the user's and pending adds 1.
    // Accepted ones do not count.
    for (const auto &r : c.state.requests)
        n += r.value("user_id", 0) == userId && r.value("status", "") == "pending" ? 1 : 0;
    return n;
}

// Tells whether the user may send another title request. With the default limit of 3, two pending
// requests still allow a third, and the next is blocked until one stops being pending.
json permission(ServerContext &c, ApiCall &call) {
    const int limit = fixtureObject(c, "service").value("request_limit", 3);
    if (openRequests(c, call.userId) >= limit)
        return json{
            {"form", false},
            {"form_error",
             "تا بررسی درخواست‌های قبلی نمی‌توانید درخواست تازه "
             "ثبت "
             "کنید"}};
    return json{{"form", true}, {"form_error", ""}};
}

// Builds its result without ok(), so it sets "stat" itself.
ApiResult userCanRequest(ServerContext &c, ApiCall &call) {
    json out = permission(c, call);
    out["stat"] = "ok";
    return {200, out};
}

ApiResult userRequest(ServerContext &c, ApiCall &call) {
    json list = json::array();
    for (auto it = c.state.requests.rbegin(); it != c.state.requests.rend(); ++it) {
        if ((*it).value("user_id", 0) != call.userId)
            continue;
        // A copy, so that erasing "user_id" affects the answer and not the stored request, which
        // openRequests still needs to match by owner.
        json entry = *it;
        entry.erase("user_id");
        list.push_back(entry);
    }
    json out = pageOf(list, call.page(), perPage(call, 20));
    const json allowed = permission(c, call);
    // Adds "form" and "form_error" next to the page, so the client gets the list and the
    // permission in one answer.
    for (const auto &[k, v] : allowed.items())
        out[k] = v;
    return ok(out);
}

ApiResult userRequestSubmit(ServerContext &c, ApiCall &call) {
    // The limit is applied again here, because a client can submit without having asked
    // userCanRequest.
    const json allowed = permission(c, call);
    if (!allowed["form"].get<bool>())
        return refused(allowed["form_error"].get<std::string>());
    const std::string title = call.text("title"), year = call.text("year"), type = call.text("type");
    if (title.find_first_not_of(' ') == std::string::npos)
        return refused("نام فیلم یا سریال را وارد کنید");
    // Exactly four ASCII digits. The year is compared as text with the catalogue's "release", so
    // its form matters.
    if (year.size() != 4 || year.find_first_not_of("0123456789") != std::string::npos)
        return refused("سال انتشار نامعتبر است");
    if (type != "movie" && type != "series")
        return refused("دسته‌بندی نامعتبر است");
    // A request for a title already in the catalogue is accepted at once and
    // points at it; everything else waits for review.
    int postId = 0;
    // Both title and year must match, with the title compared through lowerAscii; the type sent is
    // not compared. The loop does not stop at a match, so the last one wins.
    for (const auto &t : c.state.fixtures["titles"]) {
        if (lowerAscii(t.value("title_en", "")) == lowerAscii(title) && t.value("release", "") == year)
            postId = t.value("id", 0);
    }
    // A non-zero `postId` decides status, text, colour and message together. An accepted request
    // is not pending, so it leaves the user's limit untouched.
    c.state.requests.push_back(json{{"id", std::to_string(c.state.nextId++)},
                                    {"user_id", call.userId},
                                    {"title", title + " (" + year + ")"},
                                    {"status", postId ? "accept" : "pending"},
                                    {"status_text", postId ? "اضافه شد" : "در حال بررسی"},
                                    {"status_color", postId ? "green" : "yellow"},
                                    {"message", postId ? "این عنوان در سایت موجود است" : ""},
                                    {"imdb", ""},
                                    {"post_id", postId}});
    return ok(json{{"message", "با موفقیت انجام شد"}});
}

} // namespace

// The first value is `needsUser`. It must be true for every handler that uses `call.userId`, which
// is all of them except subscriptionPlans. Assigning through `[]` replaces an entry already
// registered under the same name.
void registerUserEndpoints(EndpointTable &t) {
    t["play_time"] = {true, playTime};
    t["user_player"] = {true, userPlayer};
    t["user_player_submit"] = {true, userPlayerSubmit};
    t["user_view"] = {true, userView};
    t["user_view_remove"] = {true, userViewRemove};
    t["user_list"] = {true, userList};
    t["user_list_submit"] = {true, userListSubmit};
    t["user_list_remove"] = {true, userListRemove};
    t["user_list_add_item"] = {true, userListAddItem};
    t["user_list_remove_item"] = {true, userListRemoveItem};
    t["user_marks"] = {true, userMarks};
    t["subscription_plans"] = {false, subscriptionPlans};
    t["subscription_history"] = {true, subscriptionHistory};
    t["check_discount"] = {true, checkDiscount};
    t["wallet_subscription"] = {true, walletSubscription};
    t["wallet_charge_methods"] = {true, walletChargeMethods};
    t["wallet_create_address"] = {true, walletCreateAddress};
    t["wallet_history"] = {true, walletHistory};
    t["wallet_payeer_submit"] = {true, walletPayeerSubmit};
    t["ticket_list"] = {true, ticketList};
    t["ticket_add"] = {true, ticketAdd};
    t["ticket_view"] = {true, ticketView};
    t["ticket_message"] = {true, ticketMessage};
    t["ticket_close"] = {true, ticketClose};
    t["notifications"] = {true, notifications};
    t["notifications_read"] = {true, notificationsRead};
    t["user_can_request"] = {true, userCanRequest};
    t["user_request"] = {true, userRequest};
    t["user_request_submit"] = {true, userRequestSubmit};
}

} // namespace devserver
