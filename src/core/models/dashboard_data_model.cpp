/*
 * Reads the account record and the remaining-time record nested in it. Values are copied under
 * their JSON types with no conversion or range check, so counters, percentages and flags arrive
 * just as the service sent them. One value of the wrong type throws out of fromJson and no record
 * is returned.
 */
#include "core/models/dashboard_data_model.h"

#include "core/models/json_reader.h"

SubscriptionExpireTimeLeft SubscriptionExpireTimeLeft::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    SubscriptionExpireTimeLeft left;
    // The parts are independent: any of them may be missing while others are set.
    left.d = r.integer("d");
    left.h = r.integer("h");
    left.m = r.integer("m");
    left.s = r.integer("s");
    left.time = r.integer("time");
    return left;
}

DashboardDataModel DashboardDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    DashboardDataModel a;
    a.stat = r.text("stat");
    a.id = r.integer("id");
    a.username = r.text("username");
    a.email = r.text("email");
    a.displayName = r.text("display_name");
    a.registerDate = r.text("register_date");
    a.lastDate = r.text("last_date");
    a.totalTicket = r.integer("total_ticket");
    a.totalTicketNew = r.integer("total_ticket_new");
    a.totalList = r.integer("total_list");
    a.totalComment = r.integer("total_comment");
    a.totalView = r.integer("total_view");
    a.userGender = r.text("user_gender");
    // Must arrive as JSON text; a bare number throws.
    a.wallet = r.text("wallet");
    a.mobile = r.text("mobile");
    a.emailVerify = r.integer("email_verify");
    a.emailVerifyMessage = r.text("email_verify_message");
    a.mobileVerify = r.integer("mobile_verify");
    a.mobileVerifyMessage = r.text("mobile_verify_message");
    // Needs a JSON true or false, unlike the integer fields email_verify and mobile_verify; a 1
    // here throws.
    a.accountVerifyMobile = r.boolean("account_verify_mobile");
    // subscriptionActive() compares this with 1, so 0, 2 and an absent value all count as
    // inactive.
    a.isSubscription = r.integer("is_subscription");
    a.subscriptionDarsad = r.integer("subscription_darsad");
    a.subscriptionExpireDate = r.text("subscription_expire_date");
    // Absent or null leaves this empty, whereas {} gives a present record whose parts are all
    // empty.
    a.subscriptionExpireTimeLeft = r.record<SubscriptionExpireTimeLeft>("subscription_expire_time_left");
    a.age = r.integer("age");
    a.profile = r.integer("profile");
    return a;
}
