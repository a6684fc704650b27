/*
 * Checks how profile data is read from the service and how edits are sent back. Reading is uneven
 * by design of the records: some fields take numbers or booleans as text, the entries of public
 * lists turn wrong types into empty values, and the main record throws on them. Saving compares
 * the values at the start with those at the end and sends the differences, and the form's gender
 * index is translated in both directions.
 */
#include "core/repositories/profile/profile_actions.h"
#include "core/repositories/profile/profile_data_model.h"
#include "core/models/json_parse_error.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

namespace {

TEST(UserProfileRecord, PrivateFlagTabNameAndDetailsAsText) {
    // Mixes forms on purpose: the flag as text, a plural tab name, and detail values as number,
    // boolean and null.
    const Json data = Json::parse(R"({
        "stat": "ok", "name": "sara", "is_private": "1", "current_tab": "comments",
        "details": {"list": [{"label": "سن", "value": 31}, {"label": "", "value": true}, {"label": "x", "value": null}],
                    "tags": [{"text": 5, "icon": "crown"}]},
        "tab_content": {"totalpage": 3, "empty": false, "list": [1, "two"]}
    })");
    const UserProfileDataModel m = UserProfileDataModel::fromJson(data);
    EXPECT_TRUE(m.isPrivate);
    EXPECT_EQ(m.currentTab, QStringLiteral("comment"));
    ASSERT_EQ(m.details.list.size(), 3);
    EXPECT_EQ(m.details.list[0].value, QStringLiteral("31"));
    EXPECT_EQ(m.details.list[1].value, QStringLiteral("true"));
    // Null becomes an empty text, not the word "null".
    EXPECT_EQ(m.details.list[2].value, QString());
    EXPECT_EQ(m.details.tags[0].text, QStringLiteral("5"));
    ASSERT_TRUE(m.tabContent);
    EXPECT_EQ(m.tabContent->totalpage, 3);
    // The entries stay as they came, a number beside a text, because their shape is not checked at
    // this level.
    EXPECT_EQ(m.tabContent->list.size(), 2u);
    EXPECT_FALSE(m.message.has_value());

    struct Case {
        const char *json;
        bool isPrivate;
    };
    // Boolean, number and text forms are all understood. The text "0" is false although it is not
    // empty, and an absent flag means not private.
    for (const Case &c : {Case{R"({"is_private": true})", true}, Case{R"({"is_private": 1})", true},
                          Case{R"({"is_private": "0"})", false}, Case{R"({"is_private": false})", false},
                          Case{R"({})", false}}) {
        EXPECT_EQ(UserProfileDataModel::fromJson(Json::parse(c.json)).isPrivate, c.isPrivate) << c.json;
    }
    // A name has to be text; unlike a detail's value, a number here is refused.
    EXPECT_THROW(UserProfileDataModel::fromJson(Json::parse(R"({"name": 3})")), JsonParseError);
    EXPECT_THROW(UserProfileDataModel::fromJson(Json::parse(R"({"tab_content": {"list": {}}})")), JsonParseError);
}

TEST(UserProfileRecord, TabNamesAndIndexes) {
    EXPECT_EQ(normalisedTabName(std::nullopt), QStringLiteral("mark"));
    EXPECT_EQ(normalisedTabName(QStringLiteral("comments")), QStringLiteral("comment"));
    EXPECT_EQ(tabIndexOf(QStringLiteral("list")), 1);
    EXPECT_EQ(tabIndexOf(QStringLiteral("comment")), 2);
    // An unknown name falls back to the first tab, index 0.
    EXPECT_EQ(tabIndexOf(QStringLiteral("other")), 0);
    EXPECT_EQ(tabNameOf(2), QStringLiteral("comment"));
}

TEST(ProfileEntries, MarkedTitlePicturesCleanedAndListsForgiving) {
    const Related title = parseMarkedTitle(
        Json::parse(R"({"id": 1003, "poster": "  `https://x/p.jpg`  ", "cover": 12, "genre": [{"text": "درام"}]})"));
    // Spaces and backticks around the address are stripped.
    EXPECT_EQ(title.poster, QStringLiteral("https://x/p.jpg"));
    EXPECT_EQ(title.cover, QStringLiteral("12"));
    EXPECT_EQ(title.id, 1003);
    EXPECT_EQ(parseMarkedTitle(Json::parse(R"({"id": 1})")).poster, QString());

    // Each wrong type yields an empty value instead of an exception, so one odd entry cannot spoil
    // a whole list. The absent count becomes "0".
    const PublicListEntry wrong = PublicListEntry::fromJson(Json::parse(R"({"images": "a", "title": 4, "date": 1})"));
    EXPECT_TRUE(wrong.images.isEmpty());
    EXPECT_EQ(wrong.title, QString());
    EXPECT_EQ(wrong.count, QStringLiteral("0"));
    const PublicListEntry good = PublicListEntry::fromJson(
        Json::parse(R"({"images": ["a", "b"], "title": "نوآر", "count": 5, "date": "۱۴۰۵"})"));
    EXPECT_EQ(good.images, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(good.count, QStringLiteral("5"));

    const UserCommentEntry comment =
        UserCommentEntry::fromJson(Json::parse(R"({"id": 7, "content": "متن", "post_id": 1001})"));
    // Ids arrive as numbers and are kept as text.
    EXPECT_EQ(comment.id, QStringLiteral("7"));
    EXPECT_EQ(comment.postId, QStringLiteral("1001"));
    EXPECT_EQ(comment.author, QString());
}

TEST(ProfileSave, OnlyTouchedFieldsGo) {
    ProfileEditValues start;
    start.displayName = QStringLiteral("مینا");
    start.email = QStringLiteral("m@example.com");
    start.mobile = QStringLiteral("0912");
    start.age = QStringLiteral("24");
    start.gender = 1;
    start.visibility = 0;

    struct Case {
        const char *name;
        std::function<void(ProfileEditValues &)> edit;
        Json expected;
    };
    // The target goes out even when nothing has changed. Age is trimmed and sent as a number, so
    // "25 " becomes 25, and "abc" is left out. Gender is an index in the form and one higher in
    // the body: index 0 is sent as 1. Visibility is sent as it is.
    const std::vector<Case> cases{
        {"nothing", [](ProfileEditValues &) {}, Json{{"target", "profile"}}},
        {"name", [](ProfileEditValues &v) { v.displayName = QStringLiteral("سارا"); },
         Json{{"target", "profile"}, {"display_name", "سارا"}}},
        {"age with space", [](ProfileEditValues &v) { v.age = QStringLiteral("25 "); },
         Json{{"target", "profile"}, {"age", 25}}},
        {"age letters", [](ProfileEditValues &v) { v.age = QStringLiteral("abc"); }, Json{{"target", "profile"}}},
        {"gender male", [](ProfileEditValues &v) { v.gender = 0; }, Json{{"target", "profile"}, {"user_gender", 1}}},
        {"public", [](ProfileEditValues &v) { v.visibility = 1; }, Json{{"target", "profile"}, {"profile", 1}}},
        {"email and mobile",
         [](ProfileEditValues &v) {
             v.email = QStringLiteral("n@example.com");
             v.mobile = QStringLiteral("0935");
         },
         Json{{"target", "profile"}, {"email", "n@example.com"}, {"mobile", "0935"}}},
    };
    for (const Case &c : cases) {
        // A fresh copy for each case, so that one case's edit does not show up in the next.
        ProfileEditValues now = start;
        c.edit(now);
        EXPECT_EQ(ProfileActions::profileBody(start, now), c.expected) << c.name;
    }
}

TEST(ProfileSave, StartsFromTheRecord) {
    DashboardDataModel record;
    record.displayName = QStringLiteral("کاربر");
    record.userGender = QStringLiteral("2");
    record.age = 30;
    record.profile = 0;
    const ProfileEditValues v = ProfileEditValues::fromRecord(record);
    // The reverse of the step in profileBody: "2" in the record is index 1 in the form.
    EXPECT_EQ(v.gender, 1);
    EXPECT_EQ(v.visibility, 0);
    EXPECT_EQ(v.age, QStringLiteral("30"));
    // An empty record starts as public, with the first gender selected.
    EXPECT_EQ(ProfileEditValues::fromRecord(DashboardDataModel()).visibility, 1);
    EXPECT_EQ(ProfileEditValues::fromRecord(DashboardDataModel()).gender, 0);

    EXPECT_EQ(ProfileActions::passwordBody(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")),
              (Json{{"target", "password"}, {"old_password", "a"}, {"new_password", "b"}, {"new_password2", "c"}}));
}

} // namespace
