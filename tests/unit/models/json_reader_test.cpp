/*
 * Checks how strict JSON readers turn keyed values into optional fields, how their errors name the
 * failing path, and how a writer puts fields back. The tests mostly run tables of JSON text
 * against the expected result. The helpers turn both outcomes, a value or a JsonParseError, into
 * one string, so a table can mix accepted and rejected input. Two small records carry the nested
 * cases through single records, lists, lists of lists and a lenient list. Messages are compared
 * whole, so a change of wording in the reader must be matched here.
 */
#include "core/models/json_reader.h"
#include "core/models/json_writer.h"
#include "model_fixtures.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using modelfixtures::Json;

// A tiny record shape for checking how nested errors name their path.
struct Leaf {
    // Empty when the key is absent or null. The writer then leaves the key out, so a Leaf without
    // a name is written as {}.
    std::optional<QString> name;
    // Aggregate initialisation: the braces fill the members in declaration order, so a new field
    // has to be read in the same position here. The error names only "name"; the callers put the
    // outer part of the path in front.
    static Leaf fromJson(const Json &json) { return {JsonReader(json).text("name")}; }
    Json toJson() const { return JsonWriter().put("name", name).take(); }
    bool operator==(const Leaf &) const = default;
};

// Each field reaches Leaf by a different reader, so one document can test the path text of each
// route.
struct Holder {
    std::optional<Leaf> one;
    QList<Leaf> items;
    QList<QList<Leaf>> grid;
    // Holds only the elements that were objects, so an index here can differ from the index in the
    // source list.
    QList<Leaf> loose;

    // The first JsonParseError ends the read and no partial Holder is returned. Fields are read in
    // the order below, so a document with two bad fields would report the earlier one.
    static Holder fromJson(const Json &json) {
        const JsonReader r(json);
        Holder h;
        h.one = r.record<Leaf>("one");
        h.items = r.records<Leaf>("items");
        // Two list readers are stacked: the outer one passes each row to toList, which passes each
        // cell to toRecord. Each level adds its own index, which gives paths such as
        // grid[1][1].name.
        h.grid = r.list("grid",
                        [](const Json &row) { return JsonReader::toList(row, &JsonReader::toRecord<Leaf>); });
        // find hands over the raw value without a type check, so a value that is not a list still
        // reaches objectsOf, which gives no items for it. Because this bypasses the keyed readers,
        // within has to supply the "loose" part of the path; objectsOf adds only the index and
        // what follows.
        if (const Json *loose = r.find("loose"))
            h.loose = JsonParseError::within("loose",
                                             [&] { return JsonReader::objectsOf(*loose, &Leaf::fromJson); });
        return h;
    }
};

// Catches JsonParseError alone. An exception of another type leaves the helper and fails the test
// instead of passing for a message.
std::string errorOf(const std::function<void()> &read) {
    try {
        read();
    } catch (const JsonParseError &error) {
        return error.what();
    }
    // A read that wrongly succeeds shows up as this text in the failed comparison.
    return "(no error)";
}

// Reads key "v" of {"v": <valueText>} with one of the keyed readers and
// renders the outcome as text, so that whole tables compare at once.
template <typename T> std::string outcome(const std::optional<T> &value);
// The quotes keep a present empty text, shown as "", apart from a missing value, shown as empty.
template <> std::string outcome(const std::optional<QString> &v) {
    return v ? "\"" + v->toStdString() + "\"" : "empty";
}
template <> std::string outcome(const std::optional<qint64> &v) {
    return v ? std::to_string(*v) : "empty";
}
// QString::number uses six significant digits by default, so 7.0 is rendered as 7. A table value
// with more digits would be rounded before the comparison.
template <> std::string outcome(const std::optional<double> &v) {
    return v ? QString::number(*v).toStdString() : "empty";
}
template <> std::string outcome(const std::optional<bool> &v) {
    return v ? (*v ? "true" : "false") : "empty";
}

// The return type of read selects the matching outcome specialisation, so a reader that returns a
// new optional type needs its own specialisation above.
template <typename Read> std::string readV(const char *valueText, Read read) {
    // Parsing stays outside the try block: a typing mistake in a table's JSON raises the library's
    // own parse error and is not taken for a reader result. The word absent stands for an object
    // without the key.
    const Json doc =
        std::string(valueText) == "absent" ? Json::object() : Json{{"v", Json::parse(valueText)}};
    try {
        return outcome(read(JsonReader(doc)));
    } catch (const JsonParseError &error) {
        return error.what();
    }
}

// No reader converts between text, numbers and booleans, except that number accepts an integer.
// 12.0 is a float to the JSON parser because of its fraction, so integer rejects it.
// 9223372036854775807 is the largest qint64; one more still parses as an unsigned integer, so it
// gets the range message instead of a type message.
TEST(JsonReader, KeyedReadersKeepStrictTypes) {
    const struct {
        const char *reader;
        const char *value;
        const char *expected;
    } cases[] = {
        {"text", "\"متن\"", "\"متن\""},
        {"text", "\"\"", "\"\""},
        {"text", "absent", "empty"},
        {"text", "null", "empty"},
        {"text", "12", "v: expected text, got integer (12)"},
        {"text", "false", "v: expected text, got boolean (false)"},
        {"text", "[\"a\"]", "v: expected text, got list"},
        {"text", "{\"a\":1}", "v: expected text, got object"},
        {"integer", "12", "12"},
        {"integer", "-3", "-3"},
        {"integer", "9223372036854775807", "9223372036854775807"},
        {"integer", "9223372036854775808", "v: integer out of range (9223372036854775808)"},
        {"integer", "\"12\"", "v: expected integer, got text (\"12\")"},
        {"integer", "7.5", "v: expected integer, got float (7.5)"},
        {"integer", "12.0", "v: expected integer, got float (12.0)"},
        {"integer", "true", "v: expected integer, got boolean (true)"},
        {"integer", "null", "empty"},
        {"number", "7", "7"},
        {"number", "7.5", "7.5"},
        {"number", "\"7.5\"", "v: expected number, got text (\"7.5\")"},
        {"boolean", "true", "true"},
        {"boolean", "false", "false"},
        {"boolean", "1", "v: expected boolean, got integer (1)"},
        {"boolean", "\"true\"", "v: expected boolean, got text (\"true\")"},
    };
    for (const auto &c : cases) {
        const std::string reader = c.reader;
        std::string got;
        // The readers return different optional types, so each needs its own readV call; a name
        // not listed in the first three branches is read as boolean.
        if (reader == "text")
            got = readV(c.value, [](const JsonReader &r) { return r.text("v"); });
        else if (reader == "integer")
            got = readV(c.value, [](const JsonReader &r) { return r.integer("v"); });
        else if (reader == "number")
            got = readV(c.value, [](const JsonReader &r) { return r.number("v"); });
        else
            got = readV(c.value, [](const JsonReader &r) { return r.boolean("v"); });
        EXPECT_EQ(got, c.expected) << c.reader << " of " << c.value;
    }
}

// Null and absent count as no, but a value of another type is still an error, even true or 1.0.
TEST(JsonReader, IntegerFlagIsYesOnlyForExactlyOne) {
    const struct {
        const char *value;
        const char *expected;
    } cases[] = {
        {"1", "yes"},
        {"0", "no"},
        {"2", "no"},
        {"-1", "no"},
        {"null", "no"},
        {"absent", "no"},
        {"true", "v: expected integer, got boolean (true)"},
        {"\"1\"", "v: expected integer, got text (\"1\")"},
        {"1.0", "v: expected integer, got float (1.0)"},
    };
    for (const auto &c : cases) {
        const Json doc =
            std::string(c.value) == "absent" ? Json::object() : Json{{"v", Json::parse(c.value)}};
        std::string got;
        try {
            const JsonReader r(doc);
            got = r.integerFlag("v") ? "yes" : "no";
            // Reading the optional integer and passing it to isFlagSet must give the same answer.
            // For 2, both sides are false. A wrong type throws on the line before, so this runs
            // only for readable values.
            EXPECT_EQ(isFlagSet(r.integer("v")), got == "yes");
        } catch (const JsonParseError &error) {
            got = error.what();
        }
        EXPECT_EQ(got, c.expected) << c.value;
    }
}

// Text comes out without its quotes; other values come out as compact JSON. 12.0 keeps its
// fraction, object keys keep their order and Persian letters are not escaped.
TEST(JsonReader, AnyValueBecomesItsJsonText) {
    const struct {
        const char *value;
        const char *expected;
    } cases[] = {
        {"\"سلام\"", "سلام"},
        {"12", "12"},
        {"-4", "-4"},
        {"7.5", "7.5"},
        {"12.0", "12.0"},
        {"true", "true"},
        {"false", "false"},
        {"{\"a\":1,\"b\":\"ب\"}", "{\"a\":1,\"b\":\"ب\"}"},
        {"[1,\"x\"]", "[1,\"x\"]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JsonReader::anyToText(Json::parse(c.value)).toStdString(), c.expected) << c.value;
    // Null gives no value at all, not the text null.
    EXPECT_EQ(JsonReader(Json{{"v", nullptr}}).anyText("v"), std::nullopt);
}

TEST(JsonReader, DateTimesFollowIso8601AndMalformedOnesFail) {
    // The reference moment. 11:45 at +03:30 is 08:15 in UTC, and QDateTime compares moments, so
    // the rows with an offset can be checked against it.
    const QDateTime utc(QDate(2024, 3, 20), QTime(8, 15, 0), QTimeZone::utc());
    const struct {
        const char *text;
        QDateTime expected;
    } valid[] = {
        {"2024-03-20T08:15:00Z", utc},
        {"2024-03-20T08:15:00.250Z", utc.addMSecs(250)},
        {"2024-03-20T11:45:00+03:30", utc},
        {"2024-03-20T11:45:00.5+03:30", utc.addMSecs(500)},
        {"2024-03-20T08:15:00", QDateTime(QDate(2024, 3, 20), QTime(8, 15, 0))}, // local time
    };
    // The row without a zone expects a QDateTime built in local time too, so it does not depend on
    // the zone of the machine.
    for (const auto &c : valid) {
        const auto parsed = JsonReader(Json{{"at", c.text}}).dateTime("at");
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
        // Written back, it reads as the same moment.
        EXPECT_EQ(JsonReader::toDateTime(JsonWriter::toValue(*parsed)), c.expected) << c.text;
    }
    // Milliseconds are written only when they are not zero, and then with three digits.
    EXPECT_EQ(JsonWriter::toValue(utc), "2024-03-20T08:15:00Z");
    EXPECT_EQ(JsonWriter::toValue(utc.addMSecs(250)), "2024-03-20T08:15:00.250Z");

    // The first two rows have the right shape but name a day or an hour that does not exist. An
    // empty text is an error here, not a missing value, and a number gets the type message instead
    // of the format message.
    const struct {
        const char *value;
        const char *message;
    } malformed[] = {
        {"\"2024-02-30T00:00:00Z\"", "at: not an ISO 8601 date-time (\"2024-02-30T00:00:00Z\")"},
        {"\"2024-03-20T25:00:00Z\"", "at: not an ISO 8601 date-time (\"2024-03-20T25:00:00Z\")"},
        {"\"20 March 2024\"", "at: not an ISO 8601 date-time (\"20 March 2024\")"},
        {"\"\"", "at: not an ISO 8601 date-time (\"\")"},
        {"1710922500", "at: expected date-time text, got integer (1710922500)"},
    };
    for (const auto &c : malformed) {
        EXPECT_EQ(errorOf([&] { JsonReader(Json{{"at", Json::parse(c.value)}}).dateTime("at"); }), c.message);
    }
}

// Keys are joined with dots and list positions are zero-based in brackets. A fault at the root has
// no path, so the message starts with the expectation itself. In the last row the skipped 1 still
// counts, so the object after it is loose[1].
TEST(JsonReader, NestedErrorsNameTheWholePath) {
    const struct {
        const char *json;
        const char *message;
    } cases[] = {
        {"[]", "expected object, got list"},
        {"{\"one\": {\"name\": 5}}", "one.name: expected text, got integer (5)"},
        {"{\"one\": [1]}", "one: expected object, got list"},
        {"{\"items\": [{\"name\": \"a\"}, {}, {\"name\": 2.5}]}",
         "items[2].name: expected text, got float (2.5)"},
        {"{\"items\": [{}, 7]}", "items[1]: expected object, got integer (7)"},
        {"{\"items\": {\"name\": \"a\"}}", "items: expected list, got object"},
        {"{\"grid\": [[{}], [{}, {\"name\": false}]]}",
         "grid[1][1].name: expected text, got boolean (false)"},
        {"{\"grid\": [{}]}", "grid[0]: expected list, got object"},
        {"{\"loose\": [1, {\"name\": 3}]}", "loose[1].name: expected text, got integer (3)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf([&] { Holder::fromJson(Json::parse(c.json)); }), c.message) << c.json;

    // A long offending text is shortened in the message, without splitting a character.
    const std::string message = errorOf([] {
        JsonReader(Json{{"v", std::string(30, 'x') + "ووووووو"}}).integer("v");
    });
    // All the x characters and four of the letters after them stay. The cut falls inside the
    // quoted text, so there is no closing quote before the bracket.
    EXPECT_EQ(message, "v: expected integer, got text (\"" + std::string(30, 'x') + "وووو...)");
}

TEST(JsonReader, AbsentNullAndLenientListsGiveEmptyValues) {
    const Holder absent = Holder::fromJson(Json::object());
    EXPECT_FALSE(absent.one);
    EXPECT_TRUE(absent.items.isEmpty());
    EXPECT_TRUE(absent.grid.isEmpty());

    const Holder nulls =
        Holder::fromJson(Json::parse(R"({"one": null, "items": null, "grid": null, "loose": null})"));
    EXPECT_FALSE(nulls.one);
    EXPECT_TRUE(nulls.items.isEmpty());
    EXPECT_TRUE(nulls.grid.isEmpty());
    EXPECT_TRUE(nulls.loose.isEmpty());

    // The lenient form skips what is not an object and ignores a value that is not a list.
    const Holder loose = Holder::fromJson(Json::parse(R"({"loose": [1, "a", {"name": "x"}, null, [], {}]})"));
    // Two of the six elements are objects, the third and the last. The empty object counts as one
    // and gives a Leaf without a name.
    EXPECT_EQ(loose.loose, (QList<Leaf>{Leaf{QStringLiteral("x")}, Leaf{}}));
    EXPECT_TRUE(Holder::fromJson(Json::parse(R"({"loose": {"name": "x"}})")).loose.isEmpty());
    EXPECT_TRUE(Holder::fromJson(Json::parse(R"({"loose": "list"})")).loose.isEmpty());
}

// An empty optional and a null Json are left out, while false is a value and stays. The key z
// comes before a because ordered_json keeps insertion order; the default nlohmann::json would sort
// the keys.
TEST(JsonWriter, WritesPresentFieldsInCallOrder) {
    const Json written = JsonWriter()
                             .put("z", std::optional<QString>(QStringLiteral("آخر")))
                             .put("absent", std::optional<qint64>())
                             .put("a", std::optional<qint64>(3))
                             .put("list", QList<Leaf>{Leaf{QStringLiteral("n")}, Leaf{}})
                             .put("null", Json())
                             .put("flag", false)
                             .take();
    EXPECT_EQ(written.dump(), R"({"z":"آخر","a":3,"list":[{"name":"n"},{}],"flag":false})");
}

} // namespace
