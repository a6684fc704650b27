/*
 * Parses small JSON literals with the fromJson() functions of the collection, list and watchlist
 * records and checks the fields that come out. Together the tests fix one rule: a missing key
 * gives an empty or unset field, while a key whose value has the wrong type throws an exception
 * that names the key. No network or stored state is involved, so the tests can run in any order.
 */
#include "core/models/json_reader.h"
#include "core/repositories/collections/collection_archive_data_model.h"
#include "core/repositories/collections/my_archive_list_data_model.h"
#include "core/repositories/collections/user_marks_data_model.h"
#include "core/repositories/collections/users_archive_list_data_model.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

// The second entry is an empty object: it still becomes a record, with `count` unset rather than
// 0. A reply without "results" gives an empty list, not an error.
TEST(CollectionRecords, CollectionsReadEveryFieldAndDefaultToEmpty) {
    const auto page = CollectionArchiveDataModel::fromJson(Json::parse(R"({"totalpage": 2, "results": [
        {"id": 301, "title": "کمدی‌های صامت", "count": 6, "cover": "c.jpg", "image": "p.jpg"}, {}]})"));
    EXPECT_EQ(page.totalpage, 2);
    ASSERT_EQ(page.results.size(), 2);
    EXPECT_EQ(page.results[0].id, 301);
    EXPECT_EQ(page.results[0].title, QStringLiteral("کمدی‌های صامت"));
    EXPECT_EQ(page.results[0].count, 6);
    EXPECT_EQ(page.results[0].image, QStringLiteral("p.jpg"));
    EXPECT_FALSE(page.results[1].count.has_value());
    EXPECT_TRUE(CollectionArchiveDataModel::fromJson(Json::object()).results.isEmpty());
}

// The two kinds use different keys for their pictures, "image" for public lists and "images" for
// the user's own. Ids are text here, unlike the numeric ids of collections.
TEST(CollectionRecords, PublicAndOwnListsReadTheirImages) {
    const auto archive = UsersArchiveListDataModel::fromJson(Json::parse(R"({"results": [
        {"id": "601", "title": "t", "count": 3, "date": "d", "user_name": "u", "user_id": "8",
         "image": ["a.jpg", "b.jpg"]}, {"id": "602"}]})"));
    ASSERT_EQ(archive.results.size(), 2);
    EXPECT_EQ(archive.results[0].image, (QList<QString>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(archive.results[0].userName, QStringLiteral("u"));
    EXPECT_TRUE(archive.results[1].image.isEmpty());

    const auto own = MyArchiveListDataModel::fromJson(Json::parse(R"({"stat": "ok", "totalpage": 1, "list": [
        {"id": "501", "title": "t", "date": "d", "count": 2, "images": ["a.jpg"],
         "is_private": 1, "description": "x", "type": "series"}, {"id": "502"}]})"));
    EXPECT_EQ(own.stat, QStringLiteral("ok"));
    ASSERT_EQ(own.list.size(), 2);
    // `images` and `image` are lists even when the service sends a single picture.
    EXPECT_EQ(own.list[0].images, QList<QString>{"a.jpg"});
    EXPECT_EQ(own.list[0].isPrivate, 1);
    EXPECT_EQ(own.list[0].description, QStringLiteral("x"));
    EXPECT_EQ(own.list[0].type, QStringLiteral("series"));
    // The privacy fields are optional: a plain entry leaves them unknown.
    EXPECT_FALSE(own.list[1].isPrivate.has_value());
    EXPECT_FALSE(own.list[1].description.has_value());
}

// The entries sit under "list" and come out with search result fields, such as "title_en" read
// into `titleEn`.
TEST(CollectionRecords, WatchlistEntriesAreSearchResults) {
    const auto marks = UserMarksDataModel::fromJson(Json::parse(R"({"stat": "ok", "list": [
        {"id": 1001, "title_en": "Nosferatu", "type": "movie", "genre": [{"text": "ترسناک", "key": 3}]}]})"));
    ASSERT_EQ(marks.list.size(), 1);
    EXPECT_EQ(marks.list[0].id, 1001);
    EXPECT_EQ(marks.list[0].titleEn, QStringLiteral("Nosferatu"));
    ASSERT_EQ(marks.list[0].genre.size(), 1);
}

// Text is not converted to a number: "2" for "totalpage" is refused, not read as 2.
TEST(CollectionRecords, AValueOfTheWrongTypeNamesItsKey) {
    const struct {
        const char *json;
        const char *key;
    } cases[] = {{R"({"results": [{"id": "x"}]})", "id"},
                 {R"({"totalpage": "2"})", "totalpage"},
                 {R"({"list": [{"images": "a.jpg"}]})", "images"}};
    for (const auto &c : cases) {
        try {
            // Only the "images" case belongs to the user's own lists; the other two go through the
            // collections reader.
            if (std::string(c.key) == "images")
                MyArchiveListDataModel::fromJson(Json::parse(c.json));
            else
                CollectionArchiveDataModel::fromJson(Json::parse(c.json));
            // Reached only when the reader accepted the bad value without throwing.
            ADD_FAILURE() << c.json;
        } catch (const std::exception &e) {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}
