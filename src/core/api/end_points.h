/*
 * Holds the service's endpoint names as compile-time strings and pairs each name, in one table,
 * with the HTTP method that goes with it. A constant fits the `endPoint` parameter of
 * ApiBaseCore::postHTTP and getHTTP; the caller picks the method by choosing between those two
 * functions, and nothing here checks that choice against the table. A new endpoint therefore takes
 * three matching edits: the constant, its row in `all`, and the size of the array. Constants and
 * rows stand in the same order, so a forgotten row shows up when the two lists are compared.
 */
#pragma once

#include <array>

// Endpoint names of the service's API, relative to the base address, and the
// method each is called with (every call is a POST except the three GETs).
namespace EndPoints {

// The texts have no leading or trailing slash, and they go to the service as they are spelled
// here, so a typo compiles and only shows when the call is made. `inline constexpr` lets many
// source files include this header while the program keeps one definition of each constant.
inline constexpr const char *splash = "splash";
inline constexpr const char *single = "single";
inline constexpr const char *commentLike = "comment_like";
inline constexpr const char *commentSend = "comment_send";
inline constexpr const char *comments = "comments";
inline constexpr const char *rateStar = "rate_star";
inline constexpr const char *playTime = "play_time";
inline constexpr const char *userPlayer = "user_player";
inline constexpr const char *userPlayerSubmit = "user_player_submit";
inline constexpr const char *userView = "user_view";
inline constexpr const char *userViewRemove = "user_view_remove";
inline constexpr const char *search = "search";
// Called with GET, although `search` just above is a POST; a shared prefix says nothing about the
// method.
inline constexpr const char *searchFields = "search_fields";
inline constexpr const char *people = "people";
inline constexpr const char *peopleArchive = "people_archive";
inline constexpr const char *collectionArchive = "collection_archive";
inline constexpr const char *listArchive = "list_archive";
inline constexpr const char *mark = "mark";
// Five names start with this text, and `user_list_remove` is in turn the start of
// `user_list_remove_item`, so a lookup by name has to compare whole strings. The constants also
// share one type, which means the compiler accepts any of them in place of another.
inline constexpr const char *userList = "user_list";
inline constexpr const char *userListAddItem = "user_list_add_item";
inline constexpr const char *userListRemove = "user_list_remove";
inline constexpr const char *userListRemoveItem = "user_list_remove_item";
inline constexpr const char *userListSubmit = "user_list_submit";
inline constexpr const char *userMarks = "user_marks";
inline constexpr const char *top = "top";
inline constexpr const char *login = "login";
inline constexpr const char *qrLogin = "qr_login";
// `register` is a reserved word in C++ and cannot name a constant, so this is the one identifier
// that is not the camel-case form of its text.
inline constexpr const char *registerAccount = "register";
inline constexpr const char *forget = "forget";
inline constexpr const char *forgetSms = "forget_sms";
inline constexpr const char *forgetSmsCheck = "forget_sms_check";
inline constexpr const char *forgetSmsNewPassword = "forget_sms_new_password";
inline constexpr const char *forgetSubmit = "forget_submit";
inline constexpr const char *userEmailVerifyCheck = "user_email_verify_check";
inline constexpr const char *userEmailVerifySubmit = "user_email_verify_submit";
inline constexpr const char *userInfo = "user_info";
inline constexpr const char *userMobileVerifyCheck = "user_mobile_verify_check";
inline constexpr const char *userMobileVerifySubmit = "user_mobile_verify_submit";
inline constexpr const char *profile = "profile";
inline constexpr const char *userComments = "user_comments";
inline constexpr const char *userInfoSave = "user_info_save";
inline constexpr const char *checkDiscount = "check_discount";
inline constexpr const char *subscriptionHistory = "subscription_history";
inline constexpr const char *subscriptionPlans = "subscription_plans";
inline constexpr const char *walletChargeMethods = "wallet_charge_methods";
inline constexpr const char *walletCreateAddress = "wallet_create_address";
inline constexpr const char *walletHistory = "wallet_history";
inline constexpr const char *walletPayeerSubmit = "wallet_payeer_submit";
inline constexpr const char *walletSubscription = "wallet_subscription";
inline constexpr const char *ticketAdd = "ticket_add";
inline constexpr const char *ticketClose = "ticket_close";
inline constexpr const char *ticketList = "ticket_list";
inline constexpr const char *ticketMessage = "ticket_message";
inline constexpr const char *ticketView = "ticket_view";
inline constexpr const char *notifications = "notifications";
inline constexpr const char *notificationsRead = "notifications_read";
inline constexpr const char *userCanRequest = "user_can_request";
inline constexpr const char *userRequest = "user_request";
inline constexpr const char *userRequestSubmit = "user_request_submit";
inline constexpr const char *userAffiliate = "user_affiliate";
inline constexpr const char *terms = "terms";

// Get comes first and so has the value zero, which is also the method of a value-initialised
// EndPoint.
enum class Method { Get, Post };

// `name` points to a string literal that lives as long as the program, so rows can be copied
// freely and nothing has to be released. Compare names by their text, because == on two `const
// char *` compares addresses.
struct EndPoint {
    const char *name;
    Method method;
};

// The size has to equal the number of rows. One row too many does not compile, but a size that is
// too large does: with 62 and these 61 rows, all[61] would silently hold a null `name` and
// Method::Get, and a loop that reads every name as text would run into the null pointer.
inline constexpr std::array<EndPoint, 61> all = {{
    {splash, Method::Get},
    {single, Method::Post},
    {commentLike, Method::Post},
    {commentSend, Method::Post},
    {comments, Method::Post},
    {rateStar, Method::Post},
    {playTime, Method::Post},
    {userPlayer, Method::Post},
    {userPlayerSubmit, Method::Post},
    {userView, Method::Post},
    {userViewRemove, Method::Post},
    {search, Method::Post},
    {searchFields, Method::Get},
    {people, Method::Post},
    {peopleArchive, Method::Post},
    {collectionArchive, Method::Post},
    {listArchive, Method::Post},
    {mark, Method::Post},
    {userList, Method::Post},
    {userListAddItem, Method::Post},
    {userListRemove, Method::Post},
    {userListRemoveItem, Method::Post},
    {userListSubmit, Method::Post},
    {userMarks, Method::Post},
    {top, Method::Post},
    {login, Method::Post},
    {qrLogin, Method::Post},
    {registerAccount, Method::Post},
    {forget, Method::Post},
    {forgetSms, Method::Post},
    {forgetSmsCheck, Method::Post},
    {forgetSmsNewPassword, Method::Post},
    {forgetSubmit, Method::Post},
    {userEmailVerifyCheck, Method::Post},
    {userEmailVerifySubmit, Method::Post},
    {userInfo, Method::Post},
    {userMobileVerifyCheck, Method::Post},
    {userMobileVerifySubmit, Method::Post},
    {profile, Method::Post},
    {userComments, Method::Post},
    {userInfoSave, Method::Post},
    {checkDiscount, Method::Post},
    {subscriptionHistory, Method::Post},
    {subscriptionPlans, Method::Post},
    {walletChargeMethods, Method::Post},
    {walletCreateAddress, Method::Post},
    {walletHistory, Method::Post},
    {walletPayeerSubmit, Method::Post},
    {walletSubscription, Method::Post},
    {ticketAdd, Method::Post},
    {ticketClose, Method::Post},
    {ticketList, Method::Post},
    {ticketMessage, Method::Post},
    {ticketView, Method::Post},
    {notifications, Method::Post},
    {notificationsRead, Method::Post},
    {userCanRequest, Method::Post},
    {userRequest, Method::Post},
    {userRequestSubmit, Method::Post},
    {userAffiliate, Method::Post},
    {terms, Method::Get},
}};

} // namespace EndPoints
