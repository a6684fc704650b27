/*
 * Checks the start-up record with its menu, title lists and home rows. A full fixture is read,
 * checked and written back; tables of single values then fix the rules for each kind of field. Two
 * manners of reading meet here: most fields are strict and fail the whole record on a wrong type,
 * while some switches, menu values, search arguments and row lists accept odd input or fall back
 * to empty. The tests keep that border in place, so making a field stricter or more lenient shows
 * up here.
 */
#include "core/models/json_parse_error.h"
#include "core/models/splash_data_model.h"
#include "model_fixtures.h"

#include <gtest/gtest.h>

namespace {

using modelfixtures::Json;

// {"<key>": <valueText>} or {} for "absent".
Json withKey(const char *key, const char *valueText) {
    // Compared as std::string, since == on two char pointers would compare addresses and not the
    // characters.
    if (std::string(valueText) == "absent")
        return Json::object();
    // The braces with a key and a value make an object with that single key, not a list.
    return Json{{key, Json::parse(valueText)}};
}

TEST(SplashDataModel, ReadsAFullRecordAndWritesItBackUnchanged) {
    const Json fixture = modelfixtures::load("splash_full.json");
    const SplashDataModel m = SplashDataModel::fromJson(fixture);

    EXPECT_EQ(m.version, QStringLiteral("16"));
    EXPECT_EQ(m.onlineplayInterval, 30);
    EXPECT_EQ(m.newNotification, 3);
    EXPECT_EQ(m.captchaUrl, QStringLiteral("https://api.example.invalid/captcha.png"));
    // The field is an optional bool, so it is compared with a value. EXPECT_TRUE would only check
    // that something is present, and would also pass for a stored false.
    EXPECT_EQ(m.affiliateEnable, true);
    ASSERT_TRUE(m.forgetBySms);
    EXPECT_TRUE(m.forgetBySms->enable);

    ASSERT_EQ(m.updatedSeries.size(), 1);
    const NewMovie &series = m.updatedSeries[0];
    // The same title has the integer id 501 here and the text id "501" in views below. Each item
    // type reads its own form strictly, so the two cannot be swapped.
    EXPECT_EQ(series.id, 501);
    EXPECT_TRUE(series.isSeries());
    EXPECT_TRUE(series.isDubbed());
    EXPECT_FALSE(series.isMarked());
    ASSERT_EQ(series.genre.size(), 1);
    EXPECT_EQ(series.genre[0].name, QStringLiteral("درام"));
    EXPECT_TRUE(m.updatedSeriesAnime.isEmpty());
    EXPECT_EQ(m.suggested.size(), 1);
    ASSERT_EQ(m.views.size(), 1);
    EXPECT_EQ(m.views[0].id, QStringLiteral("501"));
    EXPECT_EQ(m.views[0].current, 1260);
    EXPECT_EQ(m.views[0].playId, QStringLiteral("9001"));
    EXPECT_TRUE(m.views[0].isMarked());
    EXPECT_FALSE(m.views[0].isSubtitled());

    // Rows keep the service's order and hold the item kind their type asks for.
    ASSERT_EQ(m.homeRows.size(), 4);
    // Each accessor returns the items of one kind, and the row's type decides which kind was read.
    // Asking for another kind gives an empty list, as the genre row shows for newMovies.
    EXPECT_EQ(m.homeRows[0].newMovies().size(), 1);
    EXPECT_EQ(m.homeRows[0].newMovies()[0].genre[0].id, 1);
    EXPECT_EQ(m.homeRows[1].views().size(), 1);
    EXPECT_EQ(m.homeRows[1].views()[0].s, QStringLiteral("2"));
    EXPECT_EQ(m.homeRows[2].genres().size(), 1);
    EXPECT_TRUE(m.homeRows[2].newMovies().isEmpty());
    EXPECT_EQ(m.homeRows[3].newMovies()[0].id, 502);
    EXPECT_TRUE(m.homeRows[0].haveMore);
    EXPECT_FALSE(m.homeRows[1].haveMore);
    // haveMore and more are separate: haveMore is a plain yes or no, while more is a nested record
    // that can be missing.
    EXPECT_FALSE(m.homeRows[1].more);
    ASSERT_TRUE(m.homeRows[3].more);
    EXPECT_FALSE(m.homeRows[3].more->text);
    EXPECT_EQ(m.homeRows[3].more->searchArgs.value(QStringLiteral("korean")), QStringLiteral("1"));

    ASSERT_EQ(m.menu.size(), 2);
    EXPECT_EQ(m.menu[0].catId, QStringLiteral("7"));
    EXPECT_EQ(m.menu[1].anime, QStringLiteral("1"));
    EXPECT_FALSE(m.menu[1].catId);

    // The text comparison includes key order, so the model has to write the keys in the order the
    // fixture has them. Keys that the model does not keep cannot be in this fixture.
    EXPECT_EQ(m.toJson().dump(2), fixture.dump(2));
    EXPECT_EQ(SplashDataModel::fromJson(m.toJson()), m);
}

TEST(SplashDataModel, AbsentAndNullKeysAreEmpty) {
    const SplashDataModel empty = SplashDataModel::fromJson(Json::object());
    EXPECT_EQ(empty, SplashDataModel());
    EXPECT_TRUE(empty.menu.isEmpty());
    EXPECT_TRUE(empty.homeRows.isEmpty());
    EXPECT_FALSE(empty.affiliateEnable);
    EXPECT_FALSE(empty.forgetBySms);
    EXPECT_FALSE(empty.version);

    // Every top-level key of the full fixture becomes null, so the fields that are strict about
    // types are shown to accept null as absent.
    Json nulls = modelfixtures::load("splash_full.json");
    for (auto &[key, value] : nulls.items())
        value = nullptr;
    EXPECT_EQ(SplashDataModel::fromJson(nulls), SplashDataModel());

    // Without a type the row counts as a NewMovie row, here one with no items.
    const HomeRow row = HomeRow::fromJson(Json::object());
    EXPECT_FALSE(row.type);
    EXPECT_TRUE(row.newMovies().isEmpty());
    EXPECT_FALSE(row.haveMore);
    EXPECT_FALSE(row.more);
    EXPECT_EQ(ForgetBySms::fromJson(Json::object()), ForgetBySms());
}

// Numbers mean true unless they are zero, so -1 and 0.5 are true and 0.0 is false. Texts are
// trimmed and matched without regard to case, but only true, false, 1 and 0 count: the text "2"
// gives no value although the number 2 is true. Lists, objects and null give no value either, and
// none of these inputs fails the record.
TEST(SplashDataModel, AffiliateSwitchIsTriState) {
    const struct {
        const char *value;
        // An empty optional means the switch was not given in a usable form, which is different
        // from false.
        std::optional<bool> expected;
    } cases[] = {
        {"true", true},
        {"false", false},
        {"1", true},
        {"0", false},
        {"2", true},
        {"-1", true},
        {"0.0", false},
        {"0.5", true},
        {"\" TRUE \"", true},
        {"\"False\"", false},
        {"\"1\"", true},
        {"\" 0\"", false},
        {"\"yes\"", std::nullopt},
        {"\"\"", std::nullopt},
        {"\"2\"", std::nullopt},
        {"null", std::nullopt},
        {"absent", std::nullopt},
        {"[]", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplashDataModel::fromJson(withKey("affiliate_enable", c.value)).affiliateEnable, c.expected)
            << c.value;
}

// The two switches look alike but follow different rules. have_more takes the number 2 and the
// texts "true" and " True " as yes; enable takes none of these, only true, a number equal to 1
// such as 1.0, and the text "1". What is not recognised is false for both, with no third state, so
// the two cannot share one reader.
TEST(SplashDataModel, HaveMoreAndSmsSwitches) {
    const struct {
        const char *value;
        bool haveMore;
        bool smsEnable;
    } cases[] = {
        {"true", true, true},      {"false", false, false},   {"1", true, true},
        {"0", false, false},       {"2", true, false},        {"1.0", true, true},
        {"\"1\"", true, true},     {"\"0\"", false, false},   {"\" True \"", true, false},
        {"\"true\"", true, false}, {"\"yes\"", false, false}, {"null", false, false},
        {"absent", false, false},  {"[1]", false, false},     {"{}", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HomeRow::fromJson(withKey("have_more", c.value)).haveMore, c.haveMore)
            << "have_more " << c.value;
        EXPECT_EQ(ForgetBySms::fromJson(withKey("enable", c.value)).enable, c.smsEnable)
            << "enable " << c.value;
    }
}

// Values are turned into text, not checked for type. An object or list is written out again in
// compact form, so {"a": 1} loses its space and becomes {"a":1}.
TEST(SplashDataModel, MenuValuesAndSearchArgumentsBecomeText) {
    const struct {
        const char *value;
        std::optional<QString> expected;
    } cases[] = {
        {"\"7\"", QStringLiteral("7")},
        {"7", QStringLiteral("7")},
        {"-2", QStringLiteral("-2")},
        {"7.5", QStringLiteral("7.5")},
        {"true", QStringLiteral("true")},
        {"{\"a\": 1}", QStringLiteral("{\"a\":1}")},
        {"[1, \"دو\"]", QStringLiteral("[1,\"دو\"]")},
        {"\"کمدی\"", QStringLiteral("کمدی")},
        {"null", std::nullopt},
        {"absent", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MenuItem::fromJson(withKey("cat_id", c.value)).catId, c.expected) << c.value;
        // The same value goes one level deeper, as an argument named genre inside search_args; for
        // absent, search_args is an empty object.
        const HomeRowMore more = HomeRowMore::fromJson(Json{{"search_args", withKey("genre", c.value)}});
        // In search arguments a null value is the empty text.
        const QString expectedArg = c.expected.value_or(QString());
        // Absent and null differ for search arguments: an absent key is not in the map, while null
        // is there with an empty text. The <missing> default makes a lost key visible, because it
        // would otherwise look the same as an empty value.
        if (std::string(c.value) == "absent")
            EXPECT_FALSE(more.searchArgs.contains(QStringLiteral("genre")));
        else
            EXPECT_EQ(more.searchArgs.value(QStringLiteral("genre"), QStringLiteral("<missing>")),
                      expectedArg)
                << c.value;
    }

    // "search_args" that is not an object, and "more" that is not an object, give empty values.
    for (const char *args : {"[\"a\"]", "\"genre=1\"", "5", "null"})
        EXPECT_TRUE(HomeRowMore::fromJson(Json{{"search_args", Json::parse(args)}}).searchArgs.isEmpty())
            << args;
    // Unlike forget_by_sms, where a value that is not an object fails the record, more is simply
    // left empty.
    for (const char *more : {"[]", "\"search\"", "1", "null", "true"})
        EXPECT_FALSE(HomeRow::fromJson(Json{{"more", Json::parse(more)}}).more) << more;
}

TEST(SplashDataModel, RowItemsFollowTheRowTypeAndSkipNonObjects) {
    const auto row = [](const char *json) { return HomeRow::fromJson(Json::parse(json)); };

    // A "view" row whose list holds a number and an object yields one Views item.
    const HomeRow view = row(R"({"type": "view", "list": [5, {"id": "77", "current": 40}]})");
    ASSERT_EQ(view.views().size(), 1);
    EXPECT_EQ(view.views()[0].id, QStringLiteral("77"));
    EXPECT_TRUE(view.newMovies().isEmpty());

    // Text, null and a nested list are dropped without an error, and the one object is kept.
    const HomeRow genre = row(R"({"type": "genre", "list": [{"id": 4, "name": "ترسناک"}, "x", null, [1]]})");
    ASSERT_EQ(genre.genres().size(), 1);
    EXPECT_EQ(genre.genres()[0].name, QStringLiteral("ترسناک"));

    // Any other type, and no type at all, gives NewMovie items (read strictly: "id" is an integer).
    for (const char *type : {"\"week\"", "\"series\"", "\"Genre\"", "\"\"", "null"}) {
        // The false in the list is skipped, so each row has exactly one item, whatever its type.
        const HomeRow other =
            HomeRow::fromJson(Json{{"type", Json::parse(type)},
                                   {"list", Json::parse(R"([{"id": 9, "title_en": "Sample"}, false])")}});
        ASSERT_EQ(other.newMovies().size(), 1) << type;
        EXPECT_EQ(other.newMovies()[0].id, 9) << type;
    }

    // A "list" that is not a list gives no items.
    for (const char *list : {R"({"id": 9})", "\"list\"", "3", "null"}) {
        const HomeRow notList = HomeRow::fromJson(Json{{"type", "movie"}, {"list", Json::parse(list)}});
        EXPECT_TRUE(notList.newMovies().isEmpty()) << list;
    }

    // Written back, the row's list holds only the items that were kept.
    EXPECT_EQ(view.toJson().dump(), R"({"type":"view","list":[{"id":"77","current":40}],"have_more":false})");
}

TEST(SplashDataModel, AValueOfTheWrongTypeFailsTheRecord) {
    // The patches cover lists that are strict, such as menu and suggested, where an element that
    // is not an object is an error. The cases inside home_rows patch fields of an object: leniency
    // ends at the list element, and the item itself is read strictly. Which fields are checked
    // depends on the row type, so /home_rows/1 is read as a view row and /home_rows/0 as a
    // NewMovie row.
    modelfixtures::expectParseErrors(
        modelfixtures::load("splash_full.json"),
        {
            {"/version", "16", "version: expected text, got integer (16)"},
            {"/new_notification", "\"3\"", "new_notification: expected integer, got text (\"3\")"},
            {"/onlineplay_interval", "30.5", "onlineplay_interval: expected integer, got float (30.5)"},
            {"/token", "false", "token: expected text, got boolean (false)"},
            {"/menu", "{}", "menu: expected list, got object"},
            {"/menu/1", "\"انیمه\"", "menu[1]: expected object, got text (\"انیمه\")"},
            {"/suggested/0", "5", "suggested[0]: expected object, got integer (5)"},
            {"/updated_series/0/genre/0/id", "3.0",
             "updated_series[0].genre[0].id: expected integer, got float (3.0)"},
            {"/updated_series/0/genre", "{}", "updated_series[0].genre: expected list, got object"},
            {"/views/0/id", "501", "views[0].id: expected text, got integer (501)"},
            {"/forget_by_sms", "\"1\"", "forget_by_sms: expected object, got text (\"1\")"},
            {"/forget_by_sms/form_caption", "1",
             "forget_by_sms.form_caption: expected text, got integer (1)"},
            {"/home_rows/0/title", "5", "home_rows[0].title: expected text, got integer (5)"},
            {"/home_rows/3/more/action", "[]", "home_rows[3].more.action: expected text, got list"},
            {"/home_rows/1/list/0/current", "\"1260\"",
             "home_rows[1].list[0].current: expected integer, got text (\"1260\")"},
            {"/home_rows/0/list/0/genre/0/name", "1",
             "home_rows[0].list[0].genre[0].name: expected text, got integer (1)"},
        },
        [](const Json &json) { SplashDataModel::fromJson(json); });

    // Within a lenient row list, an object is still read strictly and keeps its position in the path.
    EXPECT_THROW(
        {
            try {
                // The 1 and 2 are skipped but still counted, so the error says list[2] and not
                // list[0]. The path thus points to the place in the source document.
                HomeRow::fromJson(Json::parse(R"({"type": "genre", "list": [1, 2, {"id": "4"}]})"));
            } catch (const JsonParseError &error) {
                EXPECT_STREQ(error.what(), "list[2].id: expected integer, got text (\"4\")");
                // Thrown on after the message check, because EXPECT_THROW has to see the exception
                // leave the block; without this the test would report that nothing was thrown.
                throw;
            }
        },
        JsonParseError);
}

} // namespace
