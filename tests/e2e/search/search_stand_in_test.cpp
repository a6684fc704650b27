/*
 * Sends searches to a test server through the program's own search code and checks the titles that
 * come back. Spelling and filter tests use one-off searches, while the paging test drives a
 * watched list from ComplexSearchNotifier until it has no more. Filter options are read through
 * their own provider. Requests are counted by the server and fetched over its control channel, so
 * the paging test compares a count taken before with one taken after.
 */
#include "core/repositories/search/complex_search_notifier.h"
#include "core/repositories/search/filter_categories_provider.h"
#include "devserver/stand_in_test.h"

#include <QJsonObject>

using testsupport::await;
using testsupport::waitUntil;

namespace {

class SearchStandInTest : public StandInTest {
protected:
    // An answer without a count gives -1, which cannot be mistaken for a true count of zero.
    static int hits(const char *path) {
        const QJsonObject answer =
            server->control(QStringLiteral("hits"), {{"path_prefix", QString::fromLatin1(path)}});
        return answer.value(QStringLiteral("count")).toInt(-1);
    }
    // A result without an English title adds an empty string, so the list is as long as the
    // results. Comparing it with a one-title list therefore also shows that nothing else matched.
    static QStringList titlesFor(const QueryParams &params) {
        QStringList titles;
        for (const Result &r : await(SearchQueries::search(params)).results)
            titles.append(r.titleEn.value_or(QString()));
        return titles;
    }
};

TEST_F(SearchStandInTest, EverySpellingOfAWordFindsTheSameTitles) {
    // Built from its code point because the zero-width non-joiner cannot be seen in the source.
    const QString zwnj = QString(QChar(0x200C));
    // The variants cover Arabic kaf and yeh in place of the Persian letters, a stretched word
    // (tatweel), a vowel mark with repeated spaces, a doubled non-joiner, and lower-case Latin.
    const struct {
        QString typed;
        QString title;
    } cases[] = {
        {QStringLiteral("دکان"), QStringLiteral("The Little Shop of Horrors")},
        {QStringLiteral("دكان"), QStringLiteral("The Little Shop of Horrors")},
        {QStringLiteral("دکــان کوچک"), QStringLiteral("The Little Shop of Horrors")},
        {QStringLiteral("سفرهاي گاليور"), QStringLiteral("Gulliver's Travels")},
        {QStringLiteral("شبِ   مردگان"), QStringLiteral("Night of the Living Dead")},
        {QStringLiteral("خانه") + zwnj + zwnj + QStringLiteral("ای روی"),
         QStringLiteral("House on Haunted Hill")},
        {QStringLiteral("nosferatu"), QStringLiteral("Nosferatu")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(titlesFor({{QStringLiteral("text"), c.typed}}), QStringList{c.title})
            << c.typed.toStdString();
}

TEST_F(SearchStandInTest, EachFilterKindNarrowsTheAnswer) {
    // The unfiltered total is the baseline that each filter must fall below.
    const auto all = await(SearchQueries::search({}));
    // Each predicate tests the filter's meaning on the result itself. The years case sends its
    // lower bound in Persian digits; a release starting with "193" is exactly the range 1930 to
    // 1939.
    const struct {
        const char *name;
        QueryParams params;
        std::function<bool(const Result &)> holds;
    } cases[] = {
        {"type", {{"type", "series"}}, [](const Result &r) { return r.type == QStringLiteral("series"); }},
        {"type2", {{"type2", "dub"}}, [](const Result &r) { return r.dub == 1; }},
        {"dub", {{"dub", "1"}}, [](const Result &r) { return r.dub == 1; }},
        {"sub", {{"sub", "1"}}, [](const Result &r) { return r.sub == 1; }},
        {"genre",
         {{"genre", "3"}},
         [](const Result &r) {
             // A title can carry several genres, and one with key 3 is enough.
             return std::any_of(r.genre.begin(), r.genre.end(), [](const Age &g) { return g.key == 3; });
         }},
        {"imdb", {{"imdb", "7"}}, [](const Result &r) { return r.imdbRate.value_or("0").toDouble() >= 7; }},
        {"years",
         {{"year_from", QStringLiteral("۱۹۳۰")}, {"year_to", "1939"}},
         [](const Result &r) { return r.release.value_or("").left(3) == QStringLiteral("193"); }},
    };
    for (const auto &c : cases) {
        QueryParams params = c.params;
        // Asks for a large page so that the predicate is checked on more of the matches at once.
        params.insert(QStringLiteral("per_page"), QStringLiteral("100"));
        const SearchDataModel answer = await(SearchQueries::search(params));
        EXPECT_GT(answer.results.size(), 0) << c.name;
        // Strictly less: a filter the service ignored would give the same total as the unfiltered
        // search.
        EXPECT_LT(answer.found.value_or(0), all.found.value_or(0)) << c.name << " narrows nothing";
        for (const Result &r : answer.results)
            EXPECT_TRUE(c.holds(r)) << c.name << ": " << r.titleEn.value_or("").toStdString();
    }
}

TEST_F(SearchStandInTest, AGridOfResultsPagesToTheEndAndStops) {
    ComplexSearchNotifier notifier;
    const ParamsKey key = makeParamsKey({});
    SearchList &list = notifier.obtain(key);
    // No fetch is called here; the first page comes from obtaining and watching the list. The
    // handle is kept until the test ends.
    auto watch = list.watch();
    ASSERT_TRUE(waitUntil([&] { return list.state() == LoadState::Ready; }));
    const int found = int(list.record().totals.found.value_or(0));
    ASSERT_GT(found, 20);
    while (list.hasMore()) {
        const std::size_t before = list.items().size();
        await(ComplexSearchNotifier::nextPage(list, false));
        // Stops the test at a failed page; otherwise the loop could go on for as long as hasMore()
        // stayed true.
        ASSERT_EQ(list.state(), LoadState::Ready) << list.errorMessage().toStdString();
        ASSERT_GE(list.items().size(), before);
    }
    EXPECT_EQ(int(list.items().size()), found);
    QSet<qint64> ids;
    // Results without an id all collapse into 0, so they would lower the count just as repeated
    // titles do.
    for (const Result &r : list.items())
        ids.insert(r.id.value_or(0));
    EXPECT_EQ(int(ids.size()), found) << "no page came twice";

    const int before = hits("/win/3/search");
    for (int i = 0; i < 3; ++i)
        await(ComplexSearchNotifier::nextPage(list, false));
    EXPECT_EQ(hits("/win/3/search"), before) << "scrolling at the end sends nothing";
}

TEST_F(SearchStandInTest, FilterOptionsComeInSevenLists) {
    FilterCategoriesProvider provider;
    const FilterCategoryDataModel fields = await(provider.read());
    // Checks that each key has options, not what they are.
    for (const char *key : {"type", "type2", "sort", "imdb", "genre", "country", "language"})
        EXPECT_FALSE(fields.options(QString::fromLatin1(key)).isEmpty()) << key;
}

} // namespace
