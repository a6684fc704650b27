// Account endpoints: sign-in (password, captcha, one-time QR codes),
// registration, password recovery, the account record and its editing,
// verification of e-mail and mobile, profiles and the referral page.
#include "api_router.h"
#include "catalogue_view.h"
#include "util.h"

#include <sodium.h>

#include <iostream>
#include <regex>

namespace devserver {

namespace {

// Answers the account calls out of the state held in ServerContext. A handler reads its parameters
// from ApiCall, returns refused at the first check that fails and otherwise changes the state and
// returns its record. Password login, QR login and registration all end in signedIn, which issues
// the token. Recovery and verification share pendingCodes: issueCode adds an entry with an expiry,
// a later call finds it through findCode or its key, and success erases it.
// registerAccountEndpoints ties the handlers to their endpoint names.
const json &service(ServerContext &c) {
    static const json empty = json::object();
    return c.state.fixtures.contains("service") ? c.state.fixtures["service"] : empty;
}

// The code from the fixtures' service record, or "12345" when the record names none.
std::string devCode(ServerContext &c) {
    return service(c).value("verification_code", "12345");
}

bool captchaOk(ServerContext &c, ApiCall &call) {
    return call.text("captcha") == service(c).value("captcha_code", "");
}

// Twelve random bytes from libsodium, written as 24 hexadecimal characters.
std::string randomKey() {
    unsigned char raw[12];
    randombytes_buf(raw, sizeof raw);
    return hexEncode(raw, sizeof raw);
}

// The shared end of each sign-in path. The id goes out as text, although the state keeps it as a
// number.
ApiResult signedIn(ServerContext &c, int userId) {
    return ok(json{{"user_id", std::to_string(userId)}, {"token", c.state.issueToken(userId)}});
}

// The name is tried as a username first and as an e-mail address second. An unknown name and a
// wrong password get the same refusal, so the answer does not tell which of the two was wrong.
ApiResult login(ServerContext &c, ApiCall &call) {
    if (!captchaOk(c, call))
        return refused("کد کپچا اشتباه است");
    const std::string name = call.text("username"), password = call.text("password");
    json *user = c.state.findUserBy("username", name);
    if (!user)
        user = c.state.findUserBy("email", name);
    if (!user || (*user)["password"] != password)
        return refused("نام کاربری یا رمز عبور اشتباه است");
    return signedIn(c, (*user)["id"].get<int>());
}

ApiResult qrLogin(ServerContext &c, ApiCall &call) {
    const std::string code = call.text("code");
    // Indexing the mutable fixtures creates missing levels as null, and contains is false on null,
    // so fixtures without QR codes end in the refusal below.
    json &codes = c.state.fixtures["service"]["qr_codes"];
    if (code.empty() || !codes.contains(code))
        return refused("کد ورود آسان نامعتبر یا منقضی شده است");
    // The id is copied out before the erase, which destroys the entry it is read from.
    const int userId = codes[code].get<int>();
    codes.erase(code); // one-time codes
    return signedIn(c, userId);
}

// The checks run from cheap to costly: captcha, required fields, formats, password, then the
// searches through the users. Nothing is stored until all have passed, so a refusal leaves the
// state as it was. The mobile number is not among the required fields.
ApiResult registerUser(ServerContext &c, ApiCall &call) {
    if (!captchaOk(c, call))
        return refused("کد کپچا اشتباه است");
    const std::string name = call.text("name"), username = call.text("username"), email = call.text("email"),
                      mobile = call.text("mobile"), password = call.text("password"),
                      password2 = call.text("password2");
    if (name.empty() || username.empty() || email.empty() || password.empty())
        return refused("لطفاً همه‌ی فیلدهای ضروری را پر کنید");
    // Three to thirty Latin letters, digits, underscores or dots; regex_match has to cover the
    // whole name, so one other character refuses it.
    if (!std::regex_match(username, std::regex("[A-Za-z0-9_.]{3,30}")))
        return refused(
            "نام کاربری فقط می‌تواند شامل حروف لاتین، عدد، نقطه "
            "و "
            "زیرخط "
            "باشد");
    if (!std::regex_match(email, std::regex(R"([^\s@]+@[^\s@]+\.[^\s@]+)")))
        return refused("فرمت ایمیل وارد شده صحیح نیست");
    if (password.size() < 6)
        return refused("رمز عبور باید دست‌کم ۶ نویسه باشد");
    if (password != password2)
        return refused("رمز عبور و تکرار آن یکسان نیستند");
    // Both must be unique because login looks an account up by either one.
    if (c.state.findUserBy("username", username) || c.state.findUserBy("email", email))
        return refused("این نام کاربری یا ایمیل قبلاً ثبت شده است");
    // The referral code is optional, but once sent it has to belong to an existing user.
    if (call.has("code")) {
        bool known = false;
        for (const auto &u : c.state.users)
            known = known || u.value("referral_code", "") == call.text("code");
        if (!known)
            return refused("کد معرف نامعتبر است");
    }
    // The same counter also numbers new comments, so user ids need not be consecutive. The new
    // user's own referral code is built from the id: 1042 gives "R1042".
    const int id = c.state.nextId++;
    c.state.users.push_back(json{{"id", id},
                                 {"username", username},
                                 {"password", password},
                                 {"email", email},
                                 {"mobile", mobile},
                                 {"display_name", name},
                                 {"user_gender", "1"},
                                 {"age", call.integer("age", 0)},
                                 {"profile", 1},
                                 {"email_verify", 0},
                                 {"mobile_verify", 0},
                                 {"register_date", "امروز"},
                                 {"last_date", "امروز"},
                                 {"wallet", 0},
                                 {"subscription_days", 0},
                                 {"referral_code", "R" + std::to_string(id)}});
    return signedIn(c, id);
}

// A one-time code for a recovery or verification step; the stand-in sends no
// mail or SMS, so the code is the development code of the fixtures and is
// written to the diagnostic output.
std::string issueCode(ServerContext &c, const std::string &purpose, const std::string &target, int userId) {
    // The entry is filed under a random key, not under its target, so several requests for one
    // address can be pending side by side.
    const std::string key = randomKey();
    // The entry lives for 180 seconds, the same span that forgetSms reports to the client as
    // expire_timer.
    c.state.pendingCodes[key] = json{{"purpose", purpose},
                                     {"target", target},
                                     {"user", userId},
                                     {"code", devCode(c)},
                                     {"expires", nowSeconds() + 180}};
    std::cerr << "devserver: " << purpose << " code for " << target << ": " << devCode(c) << std::endl;
    return key;
}

// Walks all pending entries and returns the first whose purpose, target and code all match and
// which has not expired. The purpose keeps a code issued for one flow from being accepted in
// another. The result points into pendingCodes, so callers must finish reading it before they
// erase the entry; keyOut receives the key they need for that erase.
json *findCode(ServerContext &c, const std::string &purpose, const std::string &target,
               const std::string &code, std::string *keyOut = nullptr) {
    for (auto &[key, p] : c.state.pendingCodes.items()) {
        // The comparison is strict: an entry whose expiry equals the current second no longer
        // counts.
        if (p["purpose"] == purpose && p["target"] == target && p["code"] == code &&
            p["expires"].get<int64_t>() > nowSeconds()) {
            if (keyOut)
                *keyOut = key;
            return &p;
        }
    }
    return nullptr;
}

// First step of recovery by e-mail. The key from issueCode is not handed to the client, since
// forgetSubmit finds the entry again by address and code.
ApiResult forget(ServerContext &c, ApiCall &call) {
    json *user = c.state.findUserBy("email", call.text("email"));
    if (!user)
        return refused("کاربری با این ایمیل یافت نشد");
    issueCode(c, "forget", call.text("email"), (*user)["id"].get<int>());
    return ok(json{{"message", "کد بازیابی به ایمیل شما ارسال شد"}});
}

// Second step of recovery by e-mail. A refused password leaves the code pending, so the user can
// correct the password and send the same code again until it expires.
ApiResult forgetSubmit(ServerContext &c, ApiCall &call) {
    std::string key;
    json *pending = findCode(c, "forget", call.text("email"), call.text("code"), &key);
    if (!pending)
        return refused("کد وارد شده اشتباه یا منقضی شده است");
    const std::string password = call.text("password");
    if (password.size() < 6)
        return refused("رمز عبور باید دست‌کم ۶ نویسه باشد");
    if (password != call.text("password2"))
        return refused("رمز عبور و تکرار آن یکسان نیستند");
    if (json *user = c.state.findUser((*pending)["user"].get<int>()))
        (*user)["password"] = password;
    // Erased only here, after the user id has been read through pending, which this call leaves
    // dangling.
    c.state.pendingCodes.erase(key);
    return ok(json{{"message", "رمز عبور با موفقیت تغییر یافت"}});
}

// First of three steps by mobile: this one issues the code, forgetSmsCheck trades it for a reset
// code, and forgetSmsNewPassword spends that one.
ApiResult forgetSms(ServerContext &c, ApiCall &call) {
    json *user = c.state.findUserBy("mobile", call.text("mobile"));
    if (!user)
        return refused("کاربری با این شماره یافت نشد");
    issueCode(c, "forget_sms", call.text("mobile"), (*user)["id"].get<int>());
    return ok(json{{"expire_timer", 180},
                   {"expire_message", "کد منقضی شد، لطفاً مجددا درخواست خود را تکرار کنید"},
                   {"message", "کد تایید به شماره‌ی همراه شما پیامک شد"}});
}

ApiResult forgetSmsCheck(ServerContext &c, ApiCall &call) {
    std::string key;
    json *pending = findCode(c, "forget_sms", call.text("mobile"), call.text("code"), &key);
    if (!pending)
        return refused("کد وارد شده اشتباه یا منقضی شده است");
    // Copied before the erase below, because pending points into the erased entry and the id is
    // needed for the next one.
    const int userId = (*pending)["user"].get<int>();
    c.state.pendingCodes.erase(key);
    // The reset code of the last step is a new, longer secret.
    const std::string reset = randomKey();
    // The random key is not kept, since the last step looks the entry up by mobile number and
    // reset code. The user has 600 seconds to choose a password, against 180 for entering the
    // first code.
    c.state.pendingCodes[randomKey()] = json{{"purpose", "reset"},
                                             {"target", call.text("mobile")},
                                             {"user", userId},
                                             {"code", reset},
                                             {"expires", nowSeconds() + 600}};
    return ok(json{{"code", reset}, {"message", "کد تایید شد؛ رمز عبور تازه را وارد کنید"}});
}

// Accepts only entries with the purpose "reset", so the short code from the message cannot be used
// here directly. As in forgetSubmit, a refused password keeps the entry, and a successful change
// erases it.
ApiResult forgetSmsNewPassword(ServerContext &c, ApiCall &call) {
    std::string key;
    json *pending = findCode(c, "reset", call.text("mobile"), call.text("code"), &key);
    if (!pending)
        return refused("درخواست بازیابی نامعتبر یا منقضی شده است");
    const std::string password = call.text("password");
    if (password.size() < 6)
        return refused("رمز عبور باید دست‌کم ۶ نویسه باشد");
    if (password != call.text("password2"))
        return refused("رمز عبور و تکرار آن یکسان نیستند");
    if (json *user = c.state.findUser((*pending)["user"].get<int>()))
        (*user)["password"] = password;
    c.state.pendingCodes.erase(key);
    return ok(json{{"message", "رمز عبور با موفقیت تغییر یافت"}});
}

// Builds the caller's account record from three places: the user entry, the per-user data from
// dataOf, and counts taken over the shared tickets and comments. The counts are worked out on each
// call instead of being stored.
ApiResult userInfo(ServerContext &c, ApiCall &call) {
    const json *u = c.state.findUser(call.userId);
    if (!u)
        return refused("کاربر یافت نشد");
    json &data = c.state.dataOf(call.userId);
    int tickets = 0, ticketsNew = 0, comments = 0;
    for (const auto &t : c.state.tickets) {
        if (t.value("user_id", 0) != call.userId)
            continue;
        ++tickets;
        // An answered ticket is what the record reports as new.
        ticketsNew += t.value("status", "") == "answered" ? 1 : 0;
    }
    for (const auto &cm : c.state.comments)
        comments += cm.value("user_id", 0) == call.userId ? 1 : 0;
    const int days = (*u).value("subscription_days", 0);
    // The remaining time is the whole days less 3 hours 25 minutes, that is 12300 seconds, so the
    // countdown shows uneven values. It is used only when days is positive; one day still leaves
    // 74100 seconds.
    const int64_t left = static_cast<int64_t>(days) * 86400 - 3 * 3600 - 25 * 60;
    // Two values here are derived. The wallet adds the user entry's amount to the one in the
    // per-user data and goes out as text. The percentage measures the days against 30 and stops at
    // 100: 15 days give 50, 45 days give 100.
    json record = json{
        {"stat", "ok"},
        {"id", call.userId},
        {"username", (*u)["username"]},
        {"email", (*u)["email"]},
        {"display_name", (*u)["display_name"]},
        {"register_date", (*u)["register_date"]},
        {"last_date", (*u)["last_date"]},
        {"total_ticket", tickets},
        {"total_ticket_new", ticketsNew},
        {"total_list", static_cast<int>(data["marks"].size())},
        {"total_comment", comments},
        {"total_view", static_cast<int>(viewEntries(c, call.userId).size())},
        {"user_gender", (*u)["user_gender"]},
        {"wallet", std::to_string((*u).value("wallet", 0) + data["wallet"].get<int>())},
        {"mobile", (*u)["mobile"]},
        {"email_verify", (*u)["email_verify"]},
        {"email_verify_message", "ایمیل شما هنوز تایید نشده است"},
        {"mobile_verify", (*u)["mobile_verify"]},
        {"mobile_verify_message", "شماره‌ی همراه شما هنوز تایید نشده است"},
        {"account_verify_mobile", true},
        {"is_subscription", days > 0 ? 1 : 0},
        {"subscription_darsad", days > 0 ? std::min(100, days * 100 / 30) : 0},
        {"subscription_expire_date", days > 0 ? "۱۴۰۵/۱۰/۱۴" : ""},
        {"age", (*u)["age"]},
        {"profile", (*u)["profile"]}};
    // Present only with a subscription. The seconds are split by successive remainders: 30 days
    // leave 2579700, which becomes 29 days, 20 hours, 35 minutes and 0 seconds.
    if (days > 0) {
        record["subscription_expire_time_left"] = json{{"d", left / 86400},
                                                       {"h", left % 86400 / 3600},
                                                       {"m", left % 3600 / 60},
                                                       {"s", left % 60},
                                                       {"time", left}};
    }
    // Returned directly instead of through ok, as the record already carries its own "stat".
    return {200, record};
}

// One endpoint for two forms, told apart by "target". The password form needs the current password
// and returns at once; the profile form changes only the fields the call carries.
ApiResult userInfoSave(ServerContext &c, ApiCall &call) {
    json *u = c.state.findUser(call.userId);
    if (!u)
        return refused("کاربر یافت نشد");
    const std::string target = call.text("target");
    if (target == "password") {
        if ((*u)["password"] != call.text("old_password"))
            return refused("رمز عبور فعلی اشتباه است");
        const std::string next = call.text("new_password");
        if (next.size() < 6)
            return refused("رمز عبور باید دست‌کم ۶ نویسه باشد");
        if (next != call.text("new_password2"))
            return refused("رمز عبور و تکرار آن یکسان نیستند");
        (*u)["password"] = next;
        return ok();
    }
    if (target != "profile")
        return refused("درخواست نامعتبر است");
    const std::string email = call.text("email");
    // An empty address passes, because it means that the address stays as it is.
    if (!email.empty() && !std::regex_match(email, std::regex(R"([^\s@]+@[^\s@]+\.[^\s@]+)")))
        return refused("فرمت ایمیل وارد شده صحیح نیست");
    if (call.has("display_name"))
        (*u)["display_name"] = call.text("display_name");
    // A changed address loses its verified mark, since the check was made for the old one. Sending
    // the same address again keeps the mark.
    if (!email.empty() && email != (*u)["email"]) {
        (*u)["email"] = email;
        (*u)["email_verify"] = 0;
    }
    // The same rule as for e-mail: a different number has to be verified anew.
    if (call.has("mobile") && call.text("mobile") != (*u)["mobile"]) {
        (*u)["mobile"] = call.text("mobile");
        (*u)["mobile_verify"] = 0;
    }
    // Kept as text, the form registration stores ("1") and profile compares with ("2").
    if (call.has("user_gender"))
        (*u)["user_gender"] = call.text("user_gender");
    // Normalised to 0 or 1: any number other than 1 makes the profile private.
    if (call.has("profile"))
        (*u)["profile"] = call.integer("profile", 1) == 1 ? 1 : 0;
    if (call.has("age"))
        (*u)["age"] = call.integer("age", 0);
    return ok();
}

// Here kind is "email" or "mobile" and does triple duty: it names the request parameter, completes
// the purpose, and in verifyCheck names the user's field. The address is kept in the pending
// entry, and the account is not touched until the code comes back. The client gets the entry's key
// as sec_key and must return it.
ApiResult verifySubmit(ServerContext &c, ApiCall &call, const std::string &kind) {
    const std::string target = call.text(kind);
    if (target.empty())
        return refused(kind == "email" ? "لطفا ایمیل را وارد کنید" : "لطفا شماره همراه را وارد کنید");
    const std::string key = issueCode(c, "verify_" + kind, target, call.userId);
    return ok(
        json{{"message", kind == "email"
                             ? "کد تایید به ایمیل شما ارسال شد"
                             : "کد تایید به شماره‌ی همراه شما پیامک شد"},
             {"sec_key", key}});
}

ApiResult verifyCheck(ServerContext &c, ApiCall &call, const std::string &kind) {
    const std::string key = call.text("sec_key");
    // Tested before the indexing below, which would otherwise create an empty entry for an unknown
    // key.
    if (!c.state.pendingCodes.contains(key))
        return refused("درخواست تایید نامعتبر است");
    json &p = c.state.pendingCodes[key];
    // The key must belong to this kind of check and to this user, so one issued for a mobile
    // number cannot confirm an e-mail address.
    if (p["purpose"] != "verify_" + kind || p["user"] != call.userId ||
        p["expires"].get<int64_t>() <= nowSeconds())
        return refused("درخواست تایید نامعتبر یا منقضی شده است");
    // A wrong code keeps the entry, so the user can try again with the same sec_key until it
    // expires.
    if (p["code"] != call.text("code"))
        return refused("کد وارد شده اشتباه است");
    json *u = c.state.findUser(call.userId);
    (*u)[kind] = p["target"];
    (*u)[kind + "_verify"] = 1;
    // Last, because p refers into this entry and its target has just been copied to the user.
    c.state.pendingCodes.erase(key);
    return ok(json{{"message", kind == "email" ? "ایمیل شما تایید شد"
                                               : "شماره‌ی همراه شما تایید شد"}});
}

// The short form of a comment shared by profile and userComments, with ids as text. If the user is
// not found, the author stored in the comment is shown; an unknown title gives an empty
// post_title.
json commentEntry(ServerContext &c, const json &cm) {
    const json *title = c.state.title(cm.value("post_id", 0));
    const json *author = c.state.findUser(cm.value("user_id", 0));
    return json{{"id", std::to_string(cm.value("id", 0))},
                {"content", cm["body"]},
                {"author", author ? (*author)["display_name"] : json(cm.value("author", ""))},
                {"post_id", std::to_string(cm.value("post_id", 0))},
                {"post_title", title ? (*title)["title_fa"] : json("")},
                {"time", cm["date"]}};
}

// Shows any user's page, to guests too. The header is built first; a private profile returns with
// that header and a message, and an open one goes on to the chosen tab.
ApiResult profile(ServerContext &c, ApiCall &call) {
    const int id = static_cast<int>(call.integer("id", 0));
    const json *u = c.state.findUser(id);
    if (!u)
        return refused("کاربر یافت نشد");
    json out = json{
        {"name", (*u)["display_name"]},
        {"avatar", c.apiOrigin() + "/media/people/avatar.jpg"},
        {"gender_text", (*u)["user_gender"] == "2" ? "زن" : "مرد"},
        {"age_text", std::to_string((*u).value("age", 0)) + " سال"},
        {"join_text", (*u)["register_date"]},
        {"details", json{{"list", json::array({json{{"label", "نام کاربری"}, {"value", (*u)["username"]}},
                                               json{{"label", "عضویت"}, {"value", (*u)["register_date"]}}})},
                         {"tags", json::array({json{{"text", "عضو ویژه"}, {"icon", "crown"}}})}}}};
    // The owner sees the private profile and private lists that others do not.
    const bool own = call.signedIn && call.userId == id;
    if ((*u).value("profile", 1) == 0 && !own) {
        out["is_private"] = true;
        out["message"] = "پروفایل این کاربر عمومی نیست!";
        return ok(out);
    }
    out["is_private"] = false;
    std::string tab = call.text("tab");
    if (tab.empty())
        tab = "mark";
    // Clamped to 1 through 100, so neither an empty nor a huge page can be asked for.
    const int perPage = static_cast<int>(std::clamp<int64_t>(call.integer("per_page", 20), 1, 100));
    json items = json::array();
    json &data = c.state.dataOf(id);
    if (tab == "mark") {
        for (const auto &m : data["marks"]) {
            // Marked ids that no longer have a title in the catalogue are left out.
            if (const json *t = c.state.title(m.get<int>()))
                items.push_back(titleSummary(c, *t, call.userId));
        }
    } else if (tab == "list") {
        for (const auto &l : data["lists"]) {
            if (!l.value("public", true) && !own)
                continue;
            json images = json::array();
            for (const auto &m : l["items"]) {
                // The preview holds the posters of the first four known titles, while the count
                // below covers all items of the list.
                if (const json *t = c.state.title(m.get<int>()); t && images.size() < 4)
                    images.push_back((*t)["poster"]);
            }
            items.push_back(json{{"images", images},
                                 {"title", l["title"]},
                                 {"count", static_cast<int>(l["items"].size())},
                                 {"date", l["date"]}});
        }
    } else if (tab == "comment" || tab == "comments") {
        for (const auto &cm : c.state.comments) {
            // Visitors and owner alike see approved comments only; userComments is where the
            // waiting ones appear.
            if (cm.value("user_id", 0) == id && cm.value("approved", false))
                items.push_back(commentEntry(c, cm));
        }
    } else {
        return refused("بخش درخواستی وجود ندارد");
    }
    json page = pageOf(items, call.page(), perPage);
    out["current_tab"] = tab;
    // "empty" speaks of the whole tab, not of this page: a page past the end has an empty list but
    // still reports false.
    out["tab_content"] =
        json{{"totalpage", page["totalpage"]}, {"empty", items.empty()}, {"list", page["list"]}};
    return ok(out);
}

// The caller's own comments, including those still waiting for approval.
ApiResult userComments(ServerContext &c, ApiCall &call) {
    json items = json::array();
    for (const auto &cm : c.state.comments) {
        if (cm.value("user_id", 0) == call.userId)
            items.push_back(commentEntry(c, cm));
    }
    return ok(pageOf(items, call.page(),
                     static_cast<int>(std::clamp<int64_t>(call.integer("per_page", 20), 1, 100))));
}

// The link is the fixtures' prefix with the user's referral code appended; without a user the code
// is empty.
ApiResult userAffiliate(ServerContext &c, ApiCall &call) {
    const json *u = c.state.findUser(call.userId);
    const std::string code = u ? (*u).value("referral_code", "") : "";
    return ok(json{{"code", code},
                   {"link", service(c).value("affiliate_link", "") + code},
                   {"sign_up_url", c.apiOrigin() + "/sign-up/"},
                   {"commissions", json{{"1month", "10,000 تومان"},
                                        {"3month", "25,000 تومان"},
                                        {"6month", "45,000 تومان"},
                                        {"12month", "80,000 تومان"}}}});
}

} // namespace

// The flag is true for the endpoints that work on the caller's own account through call.userId.
// Sign-in, registration and recovery have to work before there is a user, so theirs is false, as
// is that of profile. The lambdas fix the kind for the two verification handlers, which e-mail and
// mobile share.
void registerAccountEndpoints(EndpointTable &t) {
    t["login"] = {false, login};
    t["qr_login"] = {false, qrLogin};
    t["register"] = {false, registerUser};
    t["forget"] = {false, forget};
    t["forget_submit"] = {false, forgetSubmit};
    t["forget_sms"] = {false, forgetSms};
    t["forget_sms_check"] = {false, forgetSmsCheck};
    t["forget_sms_new_password"] = {false, forgetSmsNewPassword};
    t["user_info"] = {true, userInfo};
    t["user_info_save"] = {true, userInfoSave};
    t["user_email_verify_submit"] = {
        true, [](ServerContext &c, ApiCall &a) { return verifySubmit(c, a, "email"); }};
    t["user_email_verify_check"] = {true,
                                    [](ServerContext &c, ApiCall &a) { return verifyCheck(c, a, "email"); }};
    t["user_mobile_verify_submit"] = {
        true, [](ServerContext &c, ApiCall &a) { return verifySubmit(c, a, "mobile"); }};
    t["user_mobile_verify_check"] = {
        true, [](ServerContext &c, ApiCall &a) { return verifyCheck(c, a, "mobile"); }};
    t["profile"] = {false, profile};
    t["user_comments"] = {true, userComments};
    t["user_affiliate"] = {true, userAffiliate};
}

} // namespace devserver
