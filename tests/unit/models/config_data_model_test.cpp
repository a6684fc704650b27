/*
 * Checks that ConfigDataModel reads a release record from JSON, writes it back without loss and
 * refuses malformed ones. One fixture serves three purposes: read as it stands for the field
 * values and the round trip, with its top-level values set to null, and with single values
 * replaced to compare the error messages. Absent and null keys leave a field empty, while a value
 * of the wrong type fails the whole record with a JsonParseError, however deep it sits.
 */
#include "core/models/config_data_model.h"
#include "core/models/json_parse_error.h"
#include "model_fixtures.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using modelfixtures::Json;

TEST(ConfigDataModel, ReadsAFullReleaseRecordAndWritesItBackUnchanged) {
    const Json fixture = modelfixtures::load("config_release.json");
    const ConfigDataModel m = ConfigDataModel::fromJson(fixture);

    EXPECT_EQ(m.description, QStringLiteral("PT1RUHdFVVZoeEhaeG9YWWlwbQ"));
    EXPECT_EQ(m.code, QStringLiteral("aHR0cHM6Ly9jZG4uZXhhbXBsZS5pbnZhbGlkL2luZm8yLnppcA"));
    EXPECT_EQ(m.id, 90817263);
    EXPECT_EQ(m.name, QStringLiteral("نسخه نمونه"));
    EXPECT_EQ(m.draft, false);
    EXPECT_EQ(m.prerelease, true);
    ASSERT_TRUE(m.author);
    EXPECT_EQ(m.author->login, QStringLiteral("nemoone-karbar"));
    EXPECT_EQ(m.author->gravatarId, QString(""));
    EXPECT_EQ(m.author->siteAdmin, false);
    EXPECT_EQ(m.createdAt, QDateTime(QDate(2024, 3, 20), QTime(8, 15), QTimeZone::utc()));
    // 11:45:30.250 at +03:30 is 08:15:30.250 UTC.
    EXPECT_EQ(m.publishedAt, QDateTime(QDate(2024, 3, 20), QTime(8, 15, 30, 250), QTimeZone::utc()));
    // Comparing two QDateTimes compares instants, so the line above would also pass for a time in
    // UTC. The offset, 12600 seconds, needs its own check, because writing the record back depends
    // on it.
    EXPECT_EQ(m.publishedAt->offsetFromUtc(), 3 * 3600 + 1800);

    ASSERT_EQ(m.assets.size(), 2);
    const Asset &zip = m.assets[0];
    EXPECT_EQ(zip.size, 2048);
    EXPECT_EQ(zip.downloadCount, 0);
    // A label is kept as raw JSON, so an object is as good as a text.
    EXPECT_EQ(zip.label, Json::parse(R"({"note": "نمونه", "rank": 2})"));
    ASSERT_TRUE(zip.uploader);
    EXPECT_EQ(zip.uploader->siteAdmin, true);
    EXPECT_EQ(zip.updatedAt, QDateTime(QDate(2024, 3, 21), QTime(0, 0, 0, 500), QTimeZone::utc()));
    EXPECT_EQ(m.assets[1].name, QStringLiteral("yaddasht.txt"));
    EXPECT_FALSE(m.assets[1].createdAt);
    // Being raw JSON, an empty label is a null value and is tested with is_null(), unlike the date
    // above, which is simply unset.
    EXPECT_TRUE(m.assets[1].label.is_null());

    // Every key is present in the fixture, in the record's order: writing it
    // back gives the same document, key order included.
    EXPECT_EQ(m.toJson().dump(2), fixture.dump(2));
    EXPECT_EQ(ConfigDataModel::fromJson(m.toJson()), m);
}

TEST(ConfigDataModel, AbsentAndNullKeysAreEmpty) {
    const ConfigDataModel empty = ConfigDataModel::fromJson(Json::object());
    EXPECT_EQ(empty, ConfigDataModel());
    EXPECT_FALSE(empty.description);
    EXPECT_FALSE(empty.code);
    EXPECT_TRUE(empty.assets.isEmpty());
    // Empty fields are left out when writing, but assets is written even when it has no entries.
    EXPECT_EQ(empty.toJson().dump(), R"({"assets":[]})");

    // Every key of the full record set to null reads as the empty record.
    Json nulls = modelfixtures::load("config_release.json");
    // items() hands out references, so the assignment changes the document in place.
    for (auto &[key, value] : nulls.items())
        value = nullptr;
    EXPECT_EQ(ConfigDataModel::fromJson(nulls), ConfigDataModel());

    const Asset bare = Asset::fromJson(Json::parse(R"({"label": null, "uploader": null, "size": null})"));
    EXPECT_EQ(bare, Asset());
}

TEST(ConfigDataModel, AssetLabelTakesAnyValue) {
    for (const char *label : {"\"برچسب\"", "12", "1.5", "true", "[1, 2]", "{\"a\": null}"}) {
        const Asset asset = Asset::fromJson(Json{{"label", Json::parse(label)}});
        // Compared as parsed values, not as text, so spacing such as that in "[1, 2]" plays no
        // part.
        EXPECT_EQ(asset.label, Json::parse(label)) << label;
        EXPECT_EQ(asset.toJson()["label"], Json::parse(label)) << label;
    }
}

TEST(ConfigDataModel, AValueOfTheWrongTypeFailsTheRecord) {
    // Each row gives the place of a value in the fixture, the JSON put there and the message
    // expected. Types are not converted: 9.0 is refused as an integer and 0 as a boolean. The
    // message names the path from the top, so /assets/0/uploader/id reads assets[0].uploader.id.
    // It quotes a wrong text or number, but only names the type of a list or object.
    modelfixtures::expectParseErrors(
        modelfixtures::load("config_release.json"),
        {
            {"/description", "12", "description: expected text, got integer (12)"},
            {"/code", "[\"a\"]", "code: expected text, got list"},
            {"/id", "\"90817263\"", "id: expected integer, got text (\"90817263\")"},
            {"/id", "9.0", "id: expected integer, got float (9.0)"},
            {"/draft", "0", "draft: expected boolean, got integer (0)"},
            {"/author", "\"nemoone\"", "author: expected object, got text (\"nemoone\")"},
            {"/author/site_admin", "1", "author.site_admin: expected boolean, got integer (1)"},
            {"/assets", "{}", "assets: expected list, got object"},
            {"/assets/1", "5", "assets[1]: expected object, got integer (5)"},
            {"/assets/1/size", "1.5", "assets[1].size: expected integer, got float (1.5)"},
            {"/assets/0/uploader/id", "\"12\"", "assets[0].uploader.id: expected integer, got text (\"12\")"},
            {"/created_at", "\"2024-13-01T00:00:00Z\"",
             "created_at: not an ISO 8601 date-time (\"2024-13-01T00:00:00Z\")"},
            {"/published_at", "1710922500",
             "published_at: expected date-time text, got integer (1710922500)"},
            {"/assets/0/updated_at", "\"yesterday\"",
             "assets[0].updated_at: not an ISO 8601 date-time (\"yesterday\")"},
        },
        [](const Json &json) { ConfigDataModel::fromJson(json); });

    // The record itself must be an object; even an empty list is refused, not read as an empty
    // record.
    EXPECT_THROW(ConfigDataModel::fromJson(Json::array()), JsonParseError);
    EXPECT_THROW(ConfigDataModel::fromJson(Json("text")), JsonParseError);
}

} // namespace
