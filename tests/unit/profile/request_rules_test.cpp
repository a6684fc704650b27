/*
 * Pins down the rules for user requests: what a title and year must look like before they are
 * accepted, which colour a status chip gets, and how server answers are read. The form test runs a
 * table of inputs through one check, and the record test feeds small JSON answers to the parsers.
 * Wrong types are not treated alike: the permission answer tolerates them, while the request list
 * throws.
 */
#include "core/repositories/requests/request_actions.h"
#include "core/repositories/requests/requests_data_model.h"
#include "core/models/json_parse_error.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

namespace {

TEST(RequestForm, TitleAndFourDigitYearChecked) {
    struct Case {
        QString title;
        QString year;
        bool good;
        // Left empty in the rejected rows, where no year is returned to compare.
        QString sentYear;
    };
    // Persian and Arabic-Indic digits both count and come out as Latin ones, so ۱۹۲۷ gives 1927.
    // The lengths 3 and 5 sit on either side of the required 4.
    const std::vector<Case> cases{
        {QStringLiteral("Metropolis"), QStringLiteral("1927"), true, QStringLiteral("1927")},
        {QStringLiteral(" متروپلیس "), QStringLiteral("۱۹۲۷"), true, QStringLiteral("1927")},
        {QStringLiteral("x"), QStringLiteral(" ١٩٢٧ "), true, QStringLiteral("1927")},
        {QStringLiteral("x"), QStringLiteral("۱۹۲"), false, {}},
        {QStringLiteral("x"), QStringLiteral("19275"), false, {}},
        {QStringLiteral("x"), QStringLiteral("19a7"), false, {}},
        {QStringLiteral("x"), QString(), false, {}},
        {QStringLiteral("   "), QStringLiteral("1927"), false, {}},
    };
    for (const Case &c : cases) {
        QString error;
        const auto checked = RequestActions::checkRequest(c.title, c.year, &error);
        EXPECT_EQ(checked.has_value(), c.good) << c.title.toStdString() << " " << c.year.toStdString();
        if (checked) {
            EXPECT_EQ(checked->year, c.sentYear);
            EXPECT_EQ(checked->title, c.title.trimmed());
        } else {
            EXPECT_FALSE(error.isEmpty());
        }
    }
    EXPECT_EQ(RequestActions::categoryType(0), QStringLiteral("movie"));
    EXPECT_EQ(RequestActions::categoryType(1), QStringLiteral("series"));
}

TEST(RequestRecords, ChipColoursPermissionAndStrictTypes) {
    struct Case {
        std::optional<QString> color;
        quint32 argb;
    };
    // The match is case-sensitive: "Yellow" falls through to the green value, while a missing
    // colour gets the red one.
    for (const Case &c : {Case{QStringLiteral("red"), 0xFFED6167}, Case{std::nullopt, 0xFFED6167},
                          Case{QStringLiteral("yellow"), 0xFFEFB84E}, Case{QStringLiteral("green"), 0xFF34C36D},
                          Case{QStringLiteral("Yellow"), 0xFF34C36D}}) {
        RequestEntry entry;
        entry.statusColor = c.color;
        EXPECT_EQ(entry.chipColor(), c.argb);
    }
    EXPECT_EQ(RequestPermission::fromAnswer(Json()), RequestPermission());
    EXPECT_EQ(RequestPermission::fromAnswer(Json::parse(R"({"form": false})")).formError,
              QStringLiteral("خطای سرور! مجدد امتحان نمایید"));
    EXPECT_TRUE(RequestPermission::fromAnswer(Json::parse(R"({"form": true})")).form);
    // The text "true" does not throw here; it leaves the permission refused.
    EXPECT_FALSE(RequestPermission::fromAnswer(Json::parse(R"({"form": "true"})")).form);

    const UserRequestsDataModel m = UserRequestsDataModel::fromJson(Json::parse(
        R"({"list": [{"id": "1", "title": "T", "status": "accept", "post_id": 1003}], "totalpage": 1})"));
    ASSERT_EQ(m.list.size(), 1);
    EXPECT_TRUE(m.list[0].accepted());
    EXPECT_EQ(m.list[0].postId, 1003);
    // Unlike the permission flag, an id sent as text is an error.
    EXPECT_THROW(UserRequestsDataModel::fromJson(Json::parse(R"({"list": [{"post_id": "1003"}]})")), JsonParseError);
}

} // namespace
