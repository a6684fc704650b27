// The home page's decisions without widgets: rows in the service's order,
// view-all targets, carousel wrap rules, text shortening and resuming.
#include "core/home/carousel_selection.h"
#include "core/home/home_row_layout.h"
#include "core/home/home_text.h"
#include "core/home/online_row_catalog.h"
#include "core/home/resume_decision.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

namespace {
HomeRow row(Json json) { return HomeRow::fromJson(json); }
// Builds n list entries with ids from 1 and titles from T0, for tests where it matters only
// whether a row's list is empty.
Json movies(int n) {
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"id", i + 1}, {"title_en", "T" + std::to_string(i)}});
    return list;
}
// Reduces the plans to their kinds, so that one comparison checks both which rows are present and
// their order.
QList<HomeRowKind> kinds(const QList<HomeRowPlan> &plans) {
    QList<HomeRowKind> out;
    for (const auto &p : plans)
        out.append(p.kind);
    return out;
}
} // namespace

TEST(HomeRowLayoutTest, RowsFollowTheServiceOrderAndUnknownTypesAreSkipped) {
    // The positions matter below. Rows 0, 2, 3, 5 and 7 are kept; row 1 has an unknown type, row 4
    // has no type and row 6 is a series with an empty list.
    const QList<HomeRow> rows = {
        row({{"type", "movie"}, {"list", movies(2)}}),
        row({{"type", "banner"}, {"title", "x"}, {"list", movies(3)}}),
        row({{"type", "view"}}),
        row({{"type", "genre"}, {"list", Json::array({{{"id", 1}, {"name", "درام"}}})}}),
        row({{"title", "no type"}}),
        row({{"type", "week"}, {"list", Json::array()}}),
        row({{"type", "series"}, {"list", Json::array()}}),
        row({{"type", "series"}, {"list", movies(1)}}),
    };
    const auto plans = HomeRowLayout::buildRowsByApiOrder(rows);
    EXPECT_EQ(kinds(plans), (QList<HomeRowKind>{HomeRowKind::Movie, HomeRowKind::ContinueWatching, HomeRowKind::Genre,
                                                HomeRowKind::MostDiscussed, HomeRowKind::Series}));
    // rowIndex is the position in the service's list, not among the plans, so skipped rows leave
    // gaps: the second plan carries 2, not 1. Code that uses it to look up the source row depends
    // on this.
    QList<int> indexes;
    for (const auto &p : plans)
        indexes.append(p.rowIndex);
    EXPECT_EQ(indexes, (QList<int>{0, 2, 3, 5, 7})) << "an empty series row is absent, an empty week row is not";
    EXPECT_EQ(plans[0].title, "جدید ترین فیلم ها");
    EXPECT_EQ(plans[1].title, "تماشا کرده اید");
    EXPECT_EQ(plans[2].title, "ژانر ها");
    EXPECT_EQ(plans[3].title, "پربحث ترین های هفته");
    // An untitled series row stays untitled, while the four kinds above fall back to a default
    // title.
    EXPECT_EQ(plans[4].title, "");
}

TEST(HomeRowLayoutTest, ViewAllButtonsAndTheirTargets) {
    const Json search = {{"text", "همه"}, {"action", "search"}, {"search_args", {{"type", "movie"}, {"dub", 1}}}};
    // One row of input with the button it should give: whether it is shown, what it opens and its
    // label.
    struct Case {
        const char *name;
        Json json;
        bool shown;
        ViewAllAction action;
        QString label;
    };
    // The flag have_more counts as set for true, 1 and "1". The label is the text of the "more"
    // object, or a default when there is none. The action is matched against the row's kind:
    // "search" works for a movie row but not for a view row, which answers to "user_view". A
    // button that is hidden has no action and no label, even when a full "more" object came with
    // the row.
    const std::vector<Case> cases = {
        {"movie, search", {{"type", "movie"}, {"have_more", true}, {"more", search}, {"list", movies(1)}}, true, ViewAllAction::Search, "همه"},
        {"have_more false hides", {{"type", "movie"}, {"have_more", false}, {"more", search}}, false, ViewAllAction::None, ""},
        {"other action does nothing", {{"type", "movie"}, {"have_more", 1}, {"more", {{"action", "top"}}}}, true, ViewAllAction::None, "مشاهده همه"},
        {"view, user_view", {{"type", "view"}, {"have_more", 1}, {"more", {{"action", "user_view"}}}}, true, ViewAllAction::WatchHistory, "مشاهده همه"},
        {"view, search does nothing", {{"type", "view"}, {"have_more", 1}, {"more", search}}, true, ViewAllAction::None, "همه"},
        {"genre never", {{"type", "genre"}, {"have_more", 1}, {"more", search}}, false, ViewAllAction::None, ""},
        {"week never", {{"type", "week"}, {"have_more", 1}, {"more", search}}, false, ViewAllAction::None, ""},
        {"series, no more object", {{"type", "series"}, {"have_more", "1"}, {"list", movies(1)}}, true, ViewAllAction::None, "مشاهده همه"},
    };
    for (const auto &c : cases) {
        // planRow gives nothing for a row that is to be left out. Movie, genre and week rows are
        // planned here without any list, but the series case needs an entry, because an empty
        // series row is dropped.
        const auto plan = HomeRowLayout::planRow(row(c.json), 0);
        ASSERT_TRUE(plan) << c.name;
        EXPECT_EQ(plan->showViewAll, c.shown) << c.name;
        EXPECT_EQ(plan->viewAll, c.action) << c.name;
        EXPECT_EQ(plan->viewAllLabel, c.label) << c.name;
    }
}

TEST(HomeRowLayoutTest, SearchViewAllCarriesArgumentsTitleAndSwitches) {
    // The null genre is deliberate: the key must stay in the parameters with an empty value, not
    // disappear.
    const Json more = {{"action", "search"}, {"search_args", {{"type", "movie"}, {"genre", nullptr}}}};
    auto movie = HomeRowLayout::planRow(row({{"type", "movie"}, {"have_more", 1}, {"more", more}}), 0);
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->search.params, (QueryParams{{"type", "movie"}, {"genre", ""}}));
    EXPECT_EQ(movie->search.title, "جدید ترین فیلم ها") << "an untitled movie row opens with its default title";
    EXPECT_TRUE(movie->search.genreFilter && movie->search.imdbFilter && movie->search.displayOrder);
    EXPECT_FALSE(movie->search.sortButtons);

    // With no title and no search_args, the search of a series row has an empty title and no
    // parameters, where the movie row above fell back to its default title.
    auto series = HomeRowLayout::planRow(
        row({{"type", "series"}, {"have_more", 1}, {"more", {{"action", "search"}}}, {"list", movies(1)}}), 0);
    ASSERT_TRUE(series);
    EXPECT_EQ(series->search.title, "");
    EXPECT_TRUE(series->search.params.isEmpty());
}

TEST(HomeRowLayoutTest, SeriesRowsPickTheirScrollStrip) {
    // Puts the arguments under more.search_args, the place where seriesStrip looks for its flags.
    auto strip = [](Json args) {
        return HomeRowLayout::seriesStrip(row({{"type", "series"}, {"more", {{"search_args", args}}}}));
    };
    // When both flags are set, korean wins over anime. A flag may be text or a number, and "0"
    // counts as not set.
    EXPECT_EQ(strip({{"korean", "1"}, {"anime", "1"}}), HomeScrollStrip::KoreanSeries);
    EXPECT_EQ(strip({{"anime", 1}}), HomeScrollStrip::AnimeSeries);
    EXPECT_EQ(strip({{"korean", "0"}}), HomeScrollStrip::Series);
    // A row without a "more" object gets the plain series strip instead of failing.
    EXPECT_EQ(HomeRowLayout::seriesStrip(row({{"type", "series"}})), HomeScrollStrip::Series);
}

TEST(HomeRowLayoutTest, GenreCardsOpenTheChosenDepartment) {
    const Genre drama = Genre::fromJson({{"id", 4}, {"name", "علمی تخیلی"}});
    // The second argument is the department, 0 for movies and 1 for series. It sets the type
    // parameter, while the genre's id is sent as text, so 4 becomes "4". The genre filter is off
    // in a search that already has its genre.
    const SearchOpening movies = HomeRowLayout::genreCardSearch(drama, 0);
    EXPECT_EQ(movies.params, (QueryParams{{"type", "movie"}, {"genre", "4"}}));
    EXPECT_EQ(movies.title, "علمی تخیلی");
    EXPECT_FALSE(movies.genreFilter);
    EXPECT_TRUE(movies.imdbFilter && movies.displayOrder);
    // A genre read from an empty object still gives a complete search: its id is sent as "0" and
    // its title is empty.
    const SearchOpening series = HomeRowLayout::genreCardSearch(Genre::fromJson(Json::object()), 1);
    EXPECT_EQ(series.params, (QueryParams{{"type", "series"}, {"genre", "0"}}));
    EXPECT_EQ(series.title, "");
}

TEST(CarouselSelectionTest, ArrowsWrapAtBothEnds) {
    using S = CarouselSelection::Step;
    // An ordinary step scrolls by 70 relative to where the strip is, with the sign giving the
    // direction. A wrap scrolls to a fixed place instead: 0 for the first title, 300 for the last.
    // The 300 is the same with three titles and with one, so it does not follow from the count.
    EXPECT_EQ(CarouselSelection::next(0, 3), (S{1, S::Scroll::By, 70, 200}));
    EXPECT_EQ(CarouselSelection::next(2, 3), (S{0, S::Scroll::To, 0, 300}));
    EXPECT_EQ(CarouselSelection::previous(2, 3), (S{1, S::Scroll::By, -70, 200}));
    EXPECT_EQ(CarouselSelection::previous(0, 3), (S{2, S::Scroll::To, 300, 300}));
    // One title: both arrows stay on it, with the wrap animations.
    EXPECT_EQ(CarouselSelection::next(0, 1), (S{0, S::Scroll::To, 0, 300}));
    EXPECT_EQ(CarouselSelection::previous(0, 1), (S{0, S::Scroll::To, 300, 300}));
    // No titles: nothing to do.
    EXPECT_FALSE(CarouselSelection::next(0, 0));
    // An empty list gives no step at all, so callers must test the result before reading its
    // index.
    EXPECT_FALSE(CarouselSelection::previous(0, 0));
    // A stored index beyond a shorter list counts as its last title.
    EXPECT_EQ(CarouselSelection::shownIndex(7, 3), 2);
    // The stored index is brought into range before the step is taken: 7 of 3 becomes 2, so next
    // wraps to 0 and previous gives 1.
    EXPECT_EQ(CarouselSelection::next(7, 3)->index, 0);
    EXPECT_EQ(CarouselSelection::previous(7, 3)->index, 1);
    // An empty list has no title to show, and -1 says so; 0 would be a valid index.
    EXPECT_EQ(CarouselSelection::shownIndex(0, 0), -1);
}

TEST(HomeTextTest, VariantsCutJustPastTheirLength) {
    // The shortening functions share one signature, so a pointer to each lets a single loop check
    // both sides of its limit.
    struct Case {
        QString (*fn)(const QString &);
        int n;
        QString suffix;
    };
    const std::vector<Case> cases = {{&HomeText::processText35, 35, "..."},
                                     {&HomeText::processText60, 60, "..."},
                                     {&HomeText::processText40, 40, "..."},
                                     {&HomeText::suggestedThumbnailTitle, 12, "..."},
                                     {&HomeText::genreCardName, 10, ".."}};
    for (const auto &c : cases) {
        const QString exact(c.n, QLatin1Char('a'));
        EXPECT_EQ(c.fn(exact), exact) << c.n;
        // The cut is made at n characters and the suffix comes on top, so the result can be longer
        // than the input: 36 characters through processText35 give 35 + 3 = 38.
        EXPECT_EQ(c.fn(exact + "b"), exact + c.suffix) << c.n;
    }
    // Persian with marks: a letter and its diacritic count as one character.
    const QString marked = QString::fromUtf8("مَ").repeated(11);
    // Each letter with its mark is two code units. Eleven pairs are 22 units but 11 characters,
    // one over the limit, so ten whole pairs, 20 units, are kept.
    EXPECT_EQ(HomeText::genreCardName(marked), QString::fromUtf8("مَ").repeated(10) + "..");
}

TEST(OnlineRowCatalogTest, FiveRowsWithTheirSearchesAndViewAll) {
    const auto rows = OnlineRowCatalog::rows();
    ASSERT_EQ(rows.size(), 5);
    // U+200C is the zero-width non-joiner. It is invisible but part of the title, so it is written
    // as an escape to keep it from getting lost in an edit.
    EXPECT_EQ(rows[0].title, QString::fromUtf8("فیلم\u200Cها"));
    EXPECT_EQ(rows[1].params, (QueryParams{{"type", "series"}, {"onlineplay", "1"}, {"no_anime", "1"}}));
    EXPECT_EQ(rows[2].params, (QueryParams{{"onlineplay", "1"}, {"cat_id", "2"}}));
    EXPECT_EQ(rows[4].params, (QueryParams{{"onlineplay", "1"}, {"dub", "1"}, {"type", "series"}}));
    for (int i = 0; i < rows.size(); ++i) {
        const SearchOpening open = OnlineRowCatalog::viewAll(rows[i]);
        // Opening a row in full repeats the row's own search unchanged; only the title and the
        // page's switches are added to it.
        EXPECT_EQ(open.params, rows[i].params);
        EXPECT_TRUE(open.genreFilter && open.imdbFilter && open.displayOrder);
        EXPECT_EQ(open.sortButtons, i == 2) << "only the suggested row shows the sort buttons";
    }
}

TEST(ResumeDecisionTest, SeriesMoviesAndTitlesWithoutMedia) {
    // Three levels of lists: the series below has two of these as its outer entries, which is the
    // 2 expected for dataCount.
    const Json episode = Json::array({Json::array({{{"url", "u"}, {"quality", "720"}}})});
    const SingleDataModel series = SingleDataModel::fromJson(
        {{"id", 2001}, {"type", "series"}, {"title_en", "S"}, {"play_online_series", Json::array({episode, episode})}});
    auto d = ResumeDecision::decide("2001", "2", "5", series);
    ASSERT_EQ(d.kind, ResumeDecision::Kind::OpenPlayer);
    EXPECT_EQ(d.playerArguments.value("isSeries").toBool(), true);
    // Season and episode arrive as text counted from 1 and leave as indexes from 0: "2" and "5"
    // become 1 and 4. The fixture has no fifth episode, so the index is not limited to the media
    // present.
    EXPECT_EQ(d.playerArguments.value("selectedSeasonIndex").toInt(), 1);
    EXPECT_EQ(d.playerArguments.value("selectedEpisodeIndex").toInt(), 4);
    EXPECT_EQ(d.playerArguments.value("dataCount").toInt(), 2);
    EXPECT_EQ(d.playerArguments.value("postID").toString(), "2001");
    EXPECT_EQ(d.playerArguments.value("movieCover").toString(), "");
    EXPECT_EQ(d.playerArguments.value("seriesName").toString(), "S");

    d = ResumeDecision::decide("2001", std::nullopt, std::nullopt, series);
    EXPECT_EQ(d.playerArguments.value("selectedSeasonIndex").toInt(), 0) << "absent season counts as 1";
    EXPECT_EQ(d.playerArguments.value("selectedEpisodeIndex").toInt(), 0);

    const SingleDataModel movie = SingleDataModel::fromJson(
        {{"id", 1001}, {"type", "movie"}, {"cover", "c"}, {"play_online_movies", Json::array({{{"link", "l"}}})}});
    d = ResumeDecision::decide("1001", std::nullopt, std::nullopt, movie);
    ASSERT_EQ(d.kind, ResumeDecision::Kind::OpenPlayer);
    EXPECT_EQ(d.playerArguments.value("isSeries").toBool(), false);
    EXPECT_EQ(d.playerArguments.value("startTime").toLongLong(), 0);
    EXPECT_EQ(d.playerArguments.value("movieCover").toString(), "c");
    // The whole model travels inside the arguments as a QVariant, so the player can take it out
    // again with its type.
    EXPECT_TRUE(d.playerArguments.value("movieData").canConvert<SingleDataModel>());

    // A title without online media gives NeedsSubscription whatever its type, and so does an empty
    // record. The season and episode passed in do not change that.
    for (const Json &json : {Json{{"id", 1}, {"type", "movie"}}, Json{{"id", 2}, {"type", "series"}}, Json::object()})
        EXPECT_EQ(ResumeDecision::decide("1", "1", "1", SingleDataModel::fromJson(json)).kind,
                  ResumeDecision::Kind::NeedsSubscription);
    // Text that is not a number counts as the first entry. "0" does too: taking 1 from it would
    // give -1, which is no index.
    EXPECT_EQ(ResumeDecision::indexFrom(QStringLiteral("x")), 0);
    EXPECT_EQ(ResumeDecision::indexFrom(QStringLiteral("0")), 0);
}
