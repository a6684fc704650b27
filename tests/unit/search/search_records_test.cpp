/*
 * Tests the pure data side of search, with no server or store involved: text normalisation,
 * parsing of results and filter lists, and the rules of the history list. Normalisation is the
 * shared base, since query parameters and history entries both go through it. The parser tests
 * show that missing fields fall back to defaults while wrong types throw an error naming the key.
 */
#include "core/models/json_parse_error.h"
#include "core/repositories/search/search_data_model.h"
#include "core/repositories/search/search_history.h"
#include "core/repositories/search/search_text_normalizer.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

namespace {

// One row of the normalisation table; name becomes part of the test's name, so it must be unique
// and free of spaces and punctuation.
struct TextCase {
    const char *name;
    QString typed;
    QString sent;
};

class NormalisedText : public ::testing::TestWithParam<TextCase> {};

TEST_P(NormalisedText, IsWhatTheServiceReceives) {
    EXPECT_EQ(SearchTextNormalizer::text(GetParam().typed), GetParam().sent)
        << GetParam().typed.toStdString();
}

// The zero width non-joiner is invisible in an editor, so the rows below join it in by name.
const QString zwnj = QString(QChar(0x200C));

// Letters are unified to their Persian forms and the tatweel and vowel marks vanish. Joiners
// follow their own rules: two in a row shrink to one, one beside a space gives way to the space,
// and one at either end is dropped. Digits inside text keep their script, unlike those in the year
// fields.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalisedText,
    ::testing::Values(
        TextCase{"ArabicKaf", QStringLiteral("كتاب"), QStringLiteral("کتاب")},
        TextCase{"PersianAlready", QStringLiteral("کتاب"), QStringLiteral("کتاب")},
        TextCase{"Tatweel", QStringLiteral("کتـــاب"), QStringLiteral("کتاب")},
        TextCase{"ArabicYeh", QStringLiteral("سفرهاي"), QStringLiteral("سفرهای")},
        TextCase{"AlefMaksura", QStringLiteral("موسى"), QStringLiteral("موسی")},
        TextCase{"Diacritics", QStringLiteral("كِتَابٌ"), QStringLiteral("کتاب")},
        TextCase{"SpaceRuns", QStringLiteral("  شب   مردگان\t زنده "), QStringLiteral("شب مردگان زنده")},
        TextCase{"JoinerRuns", QStringLiteral("خانه") + zwnj + zwnj + QStringLiteral("ای"),
                 QStringLiteral("خانه") + zwnj + QStringLiteral("ای")},
        TextCase{"JoinerBesideSpace",
                 QStringLiteral("خانه") + zwnj + QStringLiteral(" ") + zwnj + QStringLiteral("ای"),
                 QStringLiteral("خانه ای")},
        TextCase{"JoinerAtTheEnds", zwnj + QStringLiteral("کتاب") + zwnj, QStringLiteral("کتاب")},
        TextCase{"DigitsInTextStay", QStringLiteral("دمنتیا ۱۳"), QStringLiteral("دمنتیا ۱۳")},
        TextCase{"Latin", QStringLiteral("Nosferatu"), QStringLiteral("Nosferatu")},
        TextCase{"Empty", QString(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

// The key decides the treatment: text is normalised as a whole and the two year fields get Latin
// digits, but the Persian ۱ under genre passes through untouched.
TEST(NormalisedParams, TextAndYearFieldsOnly) {
    const QueryParams sent =
        SearchTextNormalizer::params({{QStringLiteral("text"), QStringLiteral(" كتـاب ")},
                                      {QStringLiteral("year_from"), QStringLiteral("۱۳۹۹")},
                                      {QStringLiteral("year_to"), QStringLiteral("٢٠٢٤")},
                                      {QStringLiteral("genre"), QStringLiteral("۱")}});
    EXPECT_EQ(sent.value(QStringLiteral("text")), QStringLiteral("کتاب"));
    EXPECT_EQ(sent.value(QStringLiteral("year_from")), QStringLiteral("1399"));
    EXPECT_EQ(sent.value(QStringLiteral("year_to")), QStringLiteral("2024"));
    EXPECT_EQ(sent.value(QStringLiteral("genre")), QStringLiteral("۱")) << "other keys go as they are";
    EXPECT_FALSE(SearchTextNormalizer::params({}).contains(QStringLiteral("text"))) << "no key is invented";
}

// The second result is an empty object and must equal a default Result, so no single field is
// required there.
TEST(SearchRecords, ReadTheirFieldTablesWithDefaults) {
    const Json json = Json::parse(R"({"found": 41, "results": [
        {"id": 7, "imdb_rate": "7.9", "title_en": "Nosferatu", "release": "1922", "dub": 1, "sub": 0,
         "star_rate": "4", "onlineplay": 1, "update": "", "plot": "p", "is_mark": 0, "cover": "c",
         "poster": "p.jpg", "type": "movie", "genre": [{"text": "ترسناک", "key": 3}]},
        {}]})");
    const SearchDataModel model = SearchDataModel::fromJson(json);
    EXPECT_EQ(model.found, 41);
    ASSERT_EQ(model.results.size(), 2);
    const Result &r = model.results.at(0);
    EXPECT_EQ(r.id, 7);
    EXPECT_EQ(r.titleEn, QStringLiteral("Nosferatu"));
    EXPECT_EQ(r.dub, 1);
    ASSERT_EQ(r.genre.size(), 1);
    EXPECT_EQ(r.genre.at(0).key, 3);
    // The round trip holds only if toJson() writes the keys and types that fromJson() reads, so a
    // change to one needs the same change in the other.
    EXPECT_EQ(Result::fromJson(r.toJson()), r);
    EXPECT_EQ(model.results.at(1), Result{});

    const SearchDataModel empty = SearchDataModel::fromJson(Json::object());
    EXPECT_FALSE(empty.found.has_value());
    EXPECT_TRUE(empty.results.isEmpty());
}

// The wrong value sits at three depths: the answer itself, a result, and a genre inside a result.
// The message must name the failing key each time.
TEST(SearchRecords, AWrongTypeNamesItsKey) {
    const struct {
        const char *json;
        const char *key;
    } cases[] = {{R"({"found": "3"})", "found"},
                 {R"({"results": [{"id": "7"}]})", "id"},
                 {R"({"results": [{"genre": [{"key": "3"}]}]})", "key"}};
    for (const auto &c : cases) {
        try {
            SearchDataModel::fromJson(Json::parse(c.json));
            // Reached only when parsing returns normally. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const JsonParseError &e) {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}

// The keys arrive as text in some lists and as numbers in others, yet each option holds text: the
// number 12 under language becomes "12". Callers can therefore treat the seven lists alike.
TEST(FilterCategories, SevenListsWithKeysAsText) {
    const Json json = Json::parse(R"({
        "type": [{"text": "فیلم", "key": "movie"}], "type2": [{"text": "دوبله", "key": "dub"}],
        "sort": [{"text": "جدیدترین", "key": "1"}], "imdb": [{"text": "بالای ۷", "key": "7"}],
        "genre": [{"text": "درام", "key": 1}], "country": [{"text": "آلمان", "key": 2}],
        "language": [{"text": "فرانسوی", "key": 12}]})");
    const FilterCategoryDataModel model = FilterCategoryDataModel::fromJson(json);
    const struct {
        const char *key;
        FilterOption first;
    } cases[] = {{"type", {QStringLiteral("فیلم"), QStringLiteral("movie")}},
                 {"type2", {QStringLiteral("دوبله"), QStringLiteral("dub")}},
                 {"sort", {QStringLiteral("جدیدترین"), QStringLiteral("1")}},
                 {"imdb", {QStringLiteral("بالای ۷"), QStringLiteral("7")}},
                 {"genre", {QStringLiteral("درام"), QStringLiteral("1")}},
                 {"country", {QStringLiteral("آلمان"), QStringLiteral("2")}},
                 {"language", {QStringLiteral("فرانسوی"), QStringLiteral("12")}}};
    for (const auto &c : cases) {
        const QList<FilterOption> options = model.options(QString::fromLatin1(c.key));
        // Stops the test here, because at(0) on an empty list would be out of range.
        ASSERT_EQ(options.size(), 1) << c.key;
        EXPECT_EQ(options.at(0), c.first) << c.key;
    }
    EXPECT_TRUE(FilterCategoryDataModel::fromJson(Json::object()).options(QStringLiteral("genre")).isEmpty());
    // This option lacks its text and is refused, whereas a whole list that is missing simply reads
    // as empty.
    EXPECT_THROW(FilterCategoryDataModel::fromJson(Json::parse(R"({"genre": [{"key": "1"}]})")),
                 JsonParseError);
}

TEST(SearchHistoryList, NewestFirstWithoutRepeatsAndBounded) {
    QStringList history;
    history = SearchHistory::added(history, QStringLiteral("كتاب"));
    history = SearchHistory::added(history, QStringLiteral("Nosferatu"));
    // Trailing spaces and the Arabic kaf are normalised before comparing, so this repeats the
    // first entry. It moves to the front and the list stays at two entries.
    history = SearchHistory::added(history, QStringLiteral("کتاب  "));
    EXPECT_EQ(history, QStringList({QStringLiteral("کتاب"), QStringLiteral("Nosferatu")}));
    EXPECT_EQ(SearchHistory::added(history, QStringLiteral("   ")), history) << "blank texts are not kept";
    // With the two entries already held, 22 distinct texts are added in total. The size check
    // below can therefore hold only while maxEntries is at most 22; a larger limit needs a longer
    // loop.
    for (int i = 0; i < 20; ++i)
        history = SearchHistory::added(history, QString::number(i));
    EXPECT_EQ(history.size(), SearchHistory::maxEntries);
    EXPECT_EQ(history.front(), QStringLiteral("19"));
}

} // namespace
