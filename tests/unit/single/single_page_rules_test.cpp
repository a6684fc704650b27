/*
 * Feeds small JSON records through recordFrom and checks what the single page shows for them:
 * rating cards, tab labels, badges, information rows and the links behind their values. The
 * literals hold just a few fields, so a missing key is often the case under test. Row checks work
 * by index, so the order of informationRows matters as much as its content.
 */
#include "core/repositories/single/single_page_rules.h"

#include <gtest/gtest.h>

namespace {

// The parser throws on malformed text, so a typo in a literal fails the test instead of giving an
// empty record.
SingleDataModel recordFrom(const char *json) { return SingleDataModel::fromJson(nlohmann::ordered_json::parse(json)); }

TEST(SinglePageRules, RatingCardsKeepTheirOrderAndSkipEmptyScores) {
    const SingleDataModel record = recordFrom(R"({"id":1,"imdb_rate":"7.9","imdb_votes":"12,000","rotten":"95%",
        "meta":"","star_rate":"8.0","star_votes":"","mdl_rate":"8.8","mdl_votes":"40 رای"})");
    QStringList shown;
    // Folds each card into source=score:votes, with /10 when outOfTen is set, so one comparison
    // covers order, content and the card left out for its empty meta score.
    for (const auto &card : SinglePageRules::ratingCards(record))
        shown << card.source + QLatin1Char('=') + card.score + (card.outOfTen ? QStringLiteral("/10") : QString()) +
                     QLatin1Char(':') + card.votes;
    EXPECT_EQ(shown, (QStringList{"rotten=95%:", "mdl=8.8/10:40", "star=8.0/10:", "imdb=7.9/10:12,000"}));
}

TEST(SinglePageRules, TabsBadgesAndVotes) {
    EXPECT_EQ(SinglePageRules::tabLabels(false), (QStringList{"دانلود", "اطلاعات بیشتر", "دیدگاه ها", "مشابه"}));
    EXPECT_EQ(SinglePageRules::tabLabels(true).last(), QStringLiteral("کالکشن"));
    EXPECT_EQ(SinglePageRules::commentBadge(recordFrom(R"({"id":1,"comment_count":0})")), QString());
    EXPECT_EQ(SinglePageRules::commentBadge(recordFrom(R"({"id":1})")), QString());
    EXPECT_EQ(SinglePageRules::commentBadge(recordFrom(R"({"id":1,"comment_count":12})")), QStringLiteral("12"));

    // Position 0 counts as unranked, so the series rank 17 is used here; below, movie rank 5 wins
    // over the same series rank.
    const auto series = SinglePageRules::topBadge(recordFrom(R"({"id":1,"imdb_250_movie":0,"imdb_250_series":17})"));
    ASSERT_TRUE(series);
    EXPECT_EQ(series->position, 17);
    EXPECT_EQ(series->text, QStringLiteral("جزو 250 سریال برتر"));
    const auto movie = SinglePageRules::topBadge(recordFrom(R"({"id":1,"imdb_250_movie":5,"imdb_250_series":17})"));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->text, QStringLiteral("جزو 250 فیلم برتر"));
    EXPECT_FALSE(SinglePageRules::topBadge(recordFrom(R"({"id":1,"imdb_250_movie":0})")));

    EXPECT_EQ(SinglePageRules::cleanVotes(QStringLiteral("1,204 رای")), QStringLiteral("1,204"));
    EXPECT_EQ(SinglePageRules::initialStars(recordFrom(R"({"id":1,"star_rate":"7.5"})")), 7.5);
    EXPECT_EQ(SinglePageRules::initialStars(recordFrom(R"({"id":1})")), 0.0);
}

TEST(SinglePageRules, InformationRowsAndWhereTheirValuesLead) {
    const SingleDataModel record = recordFrom(R"({"id":1,"type":"movie","release":"1927",
        "country":[{"text":"آلمان","key":4}],"language":[{"text":"بی‌صدا","key":9}],"update":"",
        "time":"153 دقیقه","network":[],"director":[{"text":"Fritz Lang","id":"501"}],
        "genre":[{"text":"علمی تخیلی"},{}]})");
    QStringList headings;
    for (const auto &row : SinglePageRules::informationRows(record))
        headings << row.heading;
    // The empty update and the empty network list produce no row, which is why the director has
    // index 4 in the checks below.
    EXPECT_EQ(headings, (QStringList{"کشور", "تاریخ انتشار", "زبان", "مدت زمان", "کارگردان (ها)"}));
    const auto rows = SinglePageRules::informationRows(record);
    EXPECT_EQ(rows[0].values[0].link.searchParams, (QMap<QString, QString>{{"country", "4"}}));
    // One release year becomes a range with equal ends, 1927 to 1927.
    EXPECT_EQ(rows[1].values[0].link.searchParams, (QMap<QString, QString>{{"year_from", "1927"}, {"year_to", "1927"}}));
    EXPECT_EQ(rows[3].values[0].link.kind, SinglePageRules::InfoLink::Kind::None);
    EXPECT_EQ(rows[4].values[0].link.kind, SinglePageRules::InfoLink::Kind::Cast);
    EXPECT_EQ(rows[4].values[0].link.castId, QStringLiteral("501"));

    EXPECT_EQ(SinglePageRules::genreLink(record, record.genre[0]).searchParams,
              (QMap<QString, QString>{{"type", "movie"}, {"genre", "علمی تخیلی"}}));
    // An empty genre object still gives a link, with genre 0 and a general title.
    EXPECT_EQ(SinglePageRules::genreLink(record, record.genre[1]).searchParams.value("genre"), QStringLiteral("0"));
    EXPECT_EQ(SinglePageRules::genreTitle(record.genre[1]), QStringLiteral("جستجو"));
}

} // namespace
