// Catalogue endpoints: start-up record, titles, search, people, collections,
// public lists, charts, terms, comments and ratings.
#include "api_router.h"
#include "catalogue_view.h"

#include <algorithm>

namespace devserver {

namespace {

// Serves the catalogue out of the fixtures and adds what belongs to the caller, such as marks. The
// list handlers share one path: walk a fixture array, drop what the parameters exclude, sort where
// an order applies, cut out a page and return it. searchTitles does this for titles with pointers
// into the fixture, so nothing is copied before the page is known. Comments, votes, ratings and
// marks are written to the shared state, where later calls find them. An absent fixture reads as
// an empty array, so the loops over it simply do nothing.
const json &fixture(ServerContext &c, const char *name) {
    static const json empty = json::array();
    return c.state.fixtures.contains(name) ? c.state.fixtures[name] : empty;
}

// A genre can be asked for by its number or by its exact name: both "3" and the genre's text match
// the same entry.
bool hasGenre(const json &title, const std::string &genre) {
    for (const auto &g : title["genre"]) {
        if (std::to_string(g.value("key", 0)) == genre || g.value("text", "") == genre)
            return true;
    }
    return false;
}

// The request brings keys as text and the fixture holds numbers, so the number is turned into text
// for the comparison.
bool hasKey(const json &entries, const std::string &key) {
    for (const auto &e : entries) {
        if (std::to_string(e.value("key", 0)) == key)
            return true;
    }
    return false;
}

// Looks through directors and actors alike. Ids inside a title are text, unlike those in the
// people fixture, which callers convert first.
bool hasPerson(const json &title, const std::string &personId) {
    for (const char *role : {"director", "actor"}) {
        for (const auto &p : title[role]) {
            if (p.value("id", "") == personId)
                return true;
        }
    }
    return false;
}

// The plain substring match of the archive pages; it does not unify Persian and Arabic letters the
// way searchForm does.
bool contains(const std::string &haystack, const std::string &needle) {
    return lowerAscii(haystack).find(lowerAscii(needle)) != std::string::npos;
}

// UTF-8 in and out, one code point at a time (the texts here are our own or
// the client's, so malformed bytes are passed through as they are).
std::u32string decodeUtf8(const std::string &in) {
    std::u32string out;
    for (size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        // The lead byte tells how many continuation bytes follow: none below 0xC0, then one, two
        // or three.
        const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // The shift leaves just the payload bits of the lead byte: mask 0x1F for one following
        // byte, 0x0F for two, 0x07 for three. The bytes DB 8C give 0x1B, then 0x1B << 6 | 0x0C,
        // which is 0x06CC.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        size_t j = 1;
        // The second condition stops a sequence cut off at the end of the text from reading past
        // it.
        for (; j <= static_cast<size_t>(extra) && i + j < in.size(); ++j)
            cp = (cp << 6) | (static_cast<unsigned char>(in[i + j]) & 0x3F);
        out.push_back(cp);
        // Here j is the number of bytes consumed and is at least 1, so the loop moves on even over
        // a malformed byte.
        i += j;
    }
    return out;
}

// The reverse of decodeUtf8. The size of the code point picks one to four bytes, and each byte
// after the first carries six bits: 0x06CC becomes DB 8C again.
std::string encodeUtf8(const std::u32string &in) {
    std::string out;
    for (char32_t cp : in) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Persian text as the service matches it, whichever keyboard typed it:
// Arabic yeh and kaf are the Persian letters, tatweel and diacritics do not
// count, and white space and zero-width non-joiners all count as one space.
std::string searchForm(const std::string &text) {
    // Worked on as code points, because the letters to be replaced or dropped take several bytes
    // in UTF-8.
    std::u32string out;
    for (char32_t c : decodeUtf8(text)) {
        // Both Arabic forms, yeh and alef maksura, become Persian yeh, and Arabic kaf becomes
        // Persian kaf, so texts typed with either layout compare equal.
        if (c == 0x064A || c == 0x0649)
            c = 0x06CC;
        else if (c == 0x0643)
            c = 0x06A9;
        // Dropped without leaving a space, so a word written with diacritics equals the same word
        // without them.
        if (c == 0x0640 || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x0610 && c <= 0x061A))
            continue;
        if (c == 0x200C || c == U' ' || c == U'\t' || c == U'\n' || c == 0x00A0) {
            // A space is added only after another character, which removes leading spaces and
            // shrinks a run to one: "a", two spaces, a non-joiner and "b" become "a b".
            if (!out.empty() && out.back() != U' ')
                out.push_back(U' ');
            continue;
        }
        out.push_back(c);
    }
    // The loop above can leave a space at the end, and it would keep a search for "word " from
    // matching a title that ends in "word".
    while (!out.empty() && out.back() == U' ')
        out.pop_back();
    return lowerAscii(encodeUtf8(out));
}

// The wanted text must already have been through searchForm; only the titles are converted here. A
// hit in either the English or the Persian title is enough.
bool matchesText(const json &title, const std::string &wanted) {
    for (const char *key : {"title_en", "title_fa"}) {
        if (searchForm(title.value(key, "")).find(wanted) != std::string::npos)
            return true;
    }
    return false;
}

// Whether a collection of the fixture lists the title among its members.
bool inCollection(ServerContext &c, const std::string &collection, int titleId) {
    for (const auto &col : fixture(c, "collections")) {
        if (std::to_string(col.value("id", 0)) != collection || !col.contains("members"))
            continue;
        // Members that are not whole numbers are passed over, as get<int> is meant for numbers
        // only.
        for (const auto &m : col["members"]) {
            if (m.is_number_integer() && m.get<int>() == titleId)
                return true;
        }
    }
    return false;
}

// Titles matching the search parameters, in the asked order.
std::vector<const json *> searchTitles(ServerContext &c, ApiCall &call) {
    // The pointers lead into the titles fixture and hold only while that array is left unchanged.
    std::vector<const json *> found;
    const std::string text = call.text("text"), type = call.text("type"), genre = call.text("genre"),
                      country = call.text("country"), language = call.text("language"),
                      people = call.text("people_id"), collection = call.text("collection_id"),
                      list = call.text("list_id"), seriesStatus = call.text("series_status"),
                      age = call.text("age"), network = call.text("network"), day = call.text("day");
    // Converted once here instead of once per title. Text made up of nothing but spaces or
    // diacritics becomes empty and so does not filter at all.
    const std::string wantedText = searchForm(text), type2 = call.text("type2");
    // The defaults span 0 to 9999, so a title without a year, which counts as 0, stays in until a
    // lower bound is set.
    const int64_t yearFrom = call.integer("year_from", 0), yearTo = call.integer("year_to", 9999);
    const double imdbMin = static_cast<double>(call.integer("imdb", 0));
    std::vector<int> listMembers;
    if (!list.empty()) {
        // The list is found by its id among all users' lists, and its members are kept in list
        // order for the sort at the end. An unknown id leaves the vector empty, and the membership
        // test below then rejects each title.
        for (const auto &[uid, data] : c.state.userData.items()) {
            for (const auto &l : data["lists"]) {
                if (l.value("id", "") == list) {
                    for (const auto &m : l["items"])
                        listMembers.push_back(m.get<int>());
                }
            }
        }
    }
    // A title has to pass each test that is in force, so the filters combine as "and". An empty
    // parameter switches its filter off, and for the choice fields "0" does so as well.
    for (const auto &t : fixture(c, "titles")) {
        if (!wantedText.empty() && !matchesText(t, wantedText))
            continue;
        if (!type.empty() && t.value("type", "") != type)
            continue;
        if (type2 == "dub" && t.value("dub", 0) != 1)
            continue;
        if (type2 == "sub" && t.value("sub", 0) != 1)
            continue;
        if (!genre.empty() && genre != "0" && !hasGenre(t, genre))
            continue;
        if (!country.empty() && country != "0" && !hasKey(t["country"], country))
            continue;
        if (!language.empty() && language != "0" && !hasKey(t["language"], language))
            continue;
        if (!age.empty() && age != "0" && !hasKey(t["age"], age))
            continue;
        if (!network.empty() && network != "0" && !hasKey(t["network"], network))
            continue;
        if (!people.empty() && !hasPerson(t, people))
            continue;
        // Membership can be recorded on either side: in the title's own collection_id or in the
        // collection's member list.
        if (!collection.empty() && std::to_string(t.value("collection_id", 0)) != collection &&
            !inCollection(c, collection, t.value("id", 0)))
            continue;
        if (!list.empty() &&
            std::find(listMembers.begin(), listMembers.end(), t.value("id", 0)) == listMembers.end())
            continue;
        const int year = t.value("_year", 0);
        if (year < yearFrom || year > yearTo)
            continue;
        // With a minimum set, unrated titles drop out. The empty test has to come first, because
        // std::stod throws on empty text.
        if (imdbMin > 0 &&
            (t.value("imdb_rate", "").empty() || std::stod(t.value("imdb_rate", "0")) < imdbMin))
            continue;
        if (call.text("dub") == "1" && t.value("dub", 0) != 1)
            continue;
        // Both parameters test the same field, so asking for either one gives the same titles.
        if ((call.text("sub") == "1" || call.text("ensub") == "1") && t.value("sub", 0) != 1)
            continue;
        if (call.text("onlineplay") == "1" && t.value("onlineplay", 0) != 1)
            continue;
        if (call.text("oscar") == "1" && !t.value("oscar", false))
            continue;
        if (call.text("anime") == "1" && t.value("_anime", 0) != 1)
            continue;
        if (call.text("no_anime") == "1" && t.value("_anime", 0) == 1)
            continue;
        if (!seriesStatus.empty() && seriesStatus != "0" && t.value("_series_status", "") != seriesStatus)
            continue;
        if (!day.empty() && t.value("_day", "") != day)
            continue;
        if (call.text("4k") == "1")
            continue; // the sample catalogue has no 4K versions
        found.push_back(&t);
    }
    const std::string sort = call.text("sort");
    // Unrated titles count as 0 and therefore come last when sorting by rating.
    auto rate = [](const json *t) {
        const std::string r = t->value("imdb_rate", "");
        return r.empty() ? 0.0 : std::stod(r);
    };
    // "2" sorts by rating and "3" by oldest year; any other value, or none, gives the newest
    // first. The sorts are stable, so titles that tie keep their order from the fixture.
    if (sort == "2") {
        std::stable_sort(found.begin(), found.end(), [&](auto a, auto b) { return rate(a) > rate(b); });
    } else if (sort == "3") {
        std::stable_sort(found.begin(), found.end(),
                         [](auto a, auto b) { return a->value("_year", 0) < b->value("_year", 0); });
    } else {
        std::stable_sort(found.begin(), found.end(),
                         [](auto a, auto b) { return a->value("_year", 0) > b->value("_year", 0); });
    }
    // Only without an explicit sort; a sort chosen by the user outranks the list's own order.
    if (!list.empty() && sort.empty()) {
        // A user list keeps its own order: the latest addition first.
        auto place = [&](const json *t) {
            // The distance from the start of the list is the sort key: the first member gets 0,
            // the second 1. Each title here is in the list, as the filter above has seen to that.
            return std::find(listMembers.begin(), listMembers.end(), t->value("id", 0)) - listMembers.begin();
        };
        std::stable_sort(found.begin(), found.end(), [&](auto a, auto b) { return place(a) < place(b); });
    }
    return found;
}

// Builds the rows of the home page from the start-up record, which must already carry the caller's
// marks because its lists are copied as they stand. A row's "more" names the action and the search
// arguments behind its link. The have_more values differ in type from row to row (1, true, "1",
// "true"), so a reader has to cope with numbers, booleans and text.
json homeRows(ServerContext &c, int userId, const json &splash) {
    json rows = json::array();
    // User id 0 stands for a guest, who has no viewing history to show.
    if (userId != 0) {
        rows.push_back(
            json{{"type", "view"},
                 {"title", "تماشا کرده اید"},
                 {"list", viewEntries(c, userId)},
                 {"have_more", 1},
                 {"more",
                  json{{"text", "مشاهده همه"}, {"action", "user_view"}, {"search_args", json::object()}}}});
    }
    rows.push_back(json{{"type", "movie"},
                        {"title", "جدید ترین فیلم ها"},
                        {"list", splash["new_movies"]},
                        {"have_more", true},
                        {"more", json{{"text", "مشاهده همه"},
                                      {"action", "search"},
                                      {"search_args", json{{"type", "movie"}, {"onlineplay", "1"}}}}}});
    rows.push_back(
        json{{"type", "genre"}, {"title", "ژانر ها"}, {"list", splash["genre"]}, {"have_more", false}});
    rows.push_back(json{{"type", "series"},
                        {"title", "سریال های به روز شده"},
                        {"list", splash["updated_series"]},
                        {"have_more", "1"},
                        {"more", json{{"text", "همه سریال ها"},
                                      {"action", "search"},
                                      {"search_args", json{{"type", "series"}, {"no_anime", 1}}}}}});
    rows.push_back(json{
        {"type", "week"}, {"title", "پربحث ترین های هفته"}, {"list", splash["top_week"]}, {"have_more", 0}});
    rows.push_back(
        json{{"type", "movie"},
             {"title", "فیلم های دوبله فارسی"},
             {"list", splash["suggested"]},
             {"have_more", "true"},
             {"more", json{{"text", "مشاهده همه"},
                           {"action", "search"},
                           {"search_args", json{{"dub", 1}, {"type", "movie"}, {"genre", nullptr}}}}}});
    // This row has an empty list, so the client also meets a row without content.
    rows.push_back(json{
        {"type", "series"}, {"title", "سریال های کره ای"}, {"list", json::array()}, {"have_more", false}});
    return rows;
}

// Writes is_mark into the entries in place, as 1 or 0, so the list has to be a copy that belongs
// to this one answer.
void markSummaries(ServerContext &c, json &list, int userId) {
    for (auto &entry : list)
        entry["is_mark"] = isMarked(c, userId, entry.value("id", 0)) ? 1 : 0;
}

ApiResult splash(ServerContext &c, ApiCall &call) {
    // A copy, because the marks below differ per user and must not end up in the shared fixture.
    json out = fixture(c, "splash");
    // Indexing the copy with a key it lacks creates a null, and looping over null does nothing.
    for (const char *key : {"updated_series", "updated_series_korean", "updated_series_anime", "new_movies",
                            "top_week", "suggested"}) {
        markSummaries(c, out[key], call.userId);
    }
    out["views"] = viewEntries(c, call.userId);
    // Has to follow the marking above, since homeRows copies the lists out of this record.
    out["home_rows"] = homeRows(c, call.userId, out);
    out["token"] = call.signedIn ? call.token : "";
    int unread = 0;
    if (call.signedIn) {
        // The ids of the notifications this user has read; those not among them count as new. For
        // a guest the count stays 0.
        const json &read = c.state.dataOf(call.userId)["read"];
        for (const auto &n : c.state.notifications) {
            if (std::find(read.begin(), read.end(), n.value("id", 0)) == read.end())
                ++unread;
        }
    }
    out["new_notification"] = unread;
    return {200, out};
}

ApiResult single(ServerContext &c, ApiCall &call) {
    // A call without an id is malformed and throws, while an id that matches no title is an
    // ordinary refusal.
    if (!call.has("id"))
        throw BadRequest("id is required");
    const json *title = c.state.title(static_cast<int>(call.integer("id", 0)));
    if (!title)
        return refused("عنوان مورد نظر یافت نشد");
    const json record = titleRecord(c, *title, call.userId);
    json out = json{{"stat", "ok"}};
    // Copied over the initial record, so a field of the same name in the title record replaces the
    // one set here.
    for (const auto &[k, v] : record.items())
        out[k] = v;
    return {200, out};
}

// All matches are collected first, since "found" reports the total, and only the titles of the
// asked page are turned into summaries.
ApiResult search(ServerContext &c, ApiCall &call) {
    const auto found = searchTitles(c, call);
    const int perPage = static_cast<int>(std::clamp<int64_t>(call.integer("per_page", 20), 1, 100));
    const int page = call.page();
    json results = json::array();
    // Pages count from 1: page 2 with 20 per page covers indexes 20 to 39. A page past the end
    // gives no results but the same total.
    for (size_t i = static_cast<size_t>((page - 1) * perPage);
         i < found.size() && i < static_cast<size_t>(page * perPage); ++i)
        results.push_back(titleSummary(c, *found[i], call.userId));
    return ok(json{{"found", static_cast<int>(found.size())}, {"results", results}});
}

ApiResult searchFields(ServerContext &c, ApiCall &) {
    auto textOptions = [](std::initializer_list<std::pair<const char *, const char *>> items) {
        json out = json::array();
        for (const auto &[text, key] : items)
            out.push_back(json{{"text", text}, {"key", key}});
        return out;
    };
    json genres = json::array();
    for (const auto &g : fixture(c, "genres"))
        genres.push_back(json{{"text", g["fa"]}, {"key", g["id"]}});
    // The keys offered here are the values searchTitles compares with, such as "dub" for type2 or
    // "2" for sort, so the two have to change together. An empty key or "0" means no filter.
    return ok(json{
        {"type", textOptions({{"همه", ""}, {"فیلم", "movie"}, {"سریال", "series"}})},
        {"type2", textOptions({{"همه", ""}, {"دوبله", "dub"}, {"زیرنویس", "sub"}})},
        {"sort", textOptions({{"جدیدترین", "1"}, {"بیشترین امتیاز IMDB", "2"}, {"قدیمی ترین", "3"}})},
        {"imdb",
         textOptions({{"همه", "0"}, {"بالای ۵", "5"}, {"بالای ۶", "6"}, {"بالای ۷", "7"}, {"بالای ۸", "8"}})},
        {"genre", genres},
        {"country", fixture(c, "countries")},
        {"language", fixture(c, "languages")}});
}

// Goes through the whole catalogue on each call, and peopleArchive calls it once per person it
// lists.
int workCount(ServerContext &c, const std::string &personId) {
    int n = 0;
    for (const auto &t : fixture(c, "titles"))
        n += hasPerson(t, personId) ? 1 : 0;
    return n;
}

// The id stays text throughout, because workCount compares it with the text ids inside the titles.
ApiResult people(ServerContext &c, ApiCall &call) {
    const std::string id = call.text("id");
    for (const auto &p : fixture(c, "people")) {
        if (std::to_string(p.value("id", 0)) == id) {
            return ok(json{{"name", p["name"]},
                           {"imdb_url", p["imdb_url"]},
                           {"image", p["image"]},
                           {"count", workCount(c, id)}});
        }
    }
    return refused("هنرمند مورد نظر یافت نشد");
}

ApiResult peopleArchive(ServerContext &c, ApiCall &call) {
    const std::string gender = call.text("gender"), s = call.text("s");
    json list = json::array();
    for (const auto &p : fixture(c, "people")) {
        // As in the search, an empty value or "0" lets everyone through.
        if (!gender.empty() && gender != "0" && std::to_string(p.value("gender", 0)) != gender)
            continue;
        if (!s.empty() && !contains(p.value("name", ""), s))
            continue;
        list.push_back(json{{"id", p["id"]},
                            {"name", p["name"]},
                            {"image", p["image"]},
                            {"count", workCount(c, std::to_string(p.value("id", 0)))}});
    }
    // The work counts above are made for all matching people, not just for the 24 on this page.
    return ok(pageOf(list, call.page(), 24));
}

ApiResult collectionArchive(ServerContext &c, ApiCall &call) {
    const std::string s = call.text("s");
    json list = json::array();
    for (const auto &col : fixture(c, "collections")) {
        if (!s.empty() && !contains(col.value("title", ""), s))
            continue;
        // The first member's poster serves as the image; a collection without members, or whose
        // first member is unknown, gets an empty text.
        const json *first = col["members"].empty() ? nullptr : c.state.title(col["members"][0].get<int>());
        list.push_back(json{{"id", col["id"]},
                            {"title", col["title"]},
                            {"count", static_cast<int>(col["members"].size())},
                            {"cover", col["cover"]},
                            {"image", first ? (*first)["poster"] : json("")}});
    }
    return ok(pageOf(list, call.page(), 12, "results"));
}

// Gathers the public lists of all users and names the owner of each. The user data is keyed by the
// id as text, hence the conversion for findUser; an owner who is not found gets an empty name.
ApiResult listArchive(ServerContext &c, ApiCall &call) {
    const std::string s = call.text("s");
    const int perPage = static_cast<int>(std::clamp<int64_t>(call.integer("per_page", 25), 1, 100));
    json list = json::array();
    for (const auto &[uid, data] : c.state.userData.items()) {
        const json *user = c.state.findUser(std::stoi(uid));
        for (const auto &l : data["lists"]) {
            // A list without the flag counts as public.
            if (!l.value("public", true))
                continue;
            if (!s.empty() && !contains(l.value("title", ""), s))
                continue;
            json images = json::array();
            for (const auto &m : l["items"]) {
                // At most four posters, in list order; unknown titles are passed over and do not
                // use up a place.
                if (const json *t = c.state.title(m.get<int>()); t && images.size() < 4)
                    images.push_back((*t)["poster"]);
            }
            list.push_back(json{{"id", l["id"]},
                                {"title", l["title"]},
                                {"count", static_cast<int>(l["items"].size())},
                                {"date", l["date"]},
                                {"user_name", user ? (*user)["display_name"] : json("")},
                                {"user_id", uid},
                                {"image", images}});
        }
    }
    return ok(pageOf(list, call.page(), perPage, "results"));
}

// Two kinds of chart behind one endpoint: a box office of up to ten movies in fixture order, and a
// ranking by rating for movies or for series. Any other action is refused.
ApiResult top(ServerContext &c, ApiCall &call) {
    const std::string action = call.text("action");
    json list = json::array();
    if (action == "boxoffice") {
        // A sample weekend chart (figures invented for the sample catalogue).
        int num = 1;
        for (const auto &t : fixture(c, "titles")) {
            if (t.value("type", "") != "movie" || num > 10)
                continue;
            // The figures follow from the place alone: number 1 gets 2 weeks, $11.4M and $83.1M,
            // number 10 gets 3 weeks, $2.4M and $20.1M. The limit of ten keeps the amounts
            // positive.
            list.push_back(json{{"num", num},
                                {"title", t["title_fa"]},
                                {"id", t["id"]},
                                {"weeks", std::to_string(num % 4 + 1)},
                                {"weekend", "$" + std::to_string(12 - num) + ".4M"},
                                {"gross", "$" + std::to_string(90 - num * 7) + ".1M"},
                                {"poster", t["poster"]},
                                {"imdb_rate", t["imdb_rate"]},
                                {"title_en", t["title_en"]},
                                {"release", t["release"]},
                                {"dub", t["dub"]},
                                {"sub", t["sub"]},
                                {"onlineplay", t["onlineplay"]},
                                {"is_mark", isMarked(c, call.userId, t.value("id", 0)) ? 1 : 0}});
            ++num;
        }
    } else if (action == "250movie" || action == "250series") {
        const std::string type = action == "250movie" ? "movie" : "series";
        std::vector<const json *> ranked;
        for (const auto &t : fixture(c, "titles")) {
            if (t.value("type", "") == type)
                ranked.push_back(&t);
        }
        auto score = [](const json *t) {
            const std::string r = t->value("imdb_rate", "");
            // A title without an IMDb rating is ranked by its star rating instead, and by 0 if it
            // has no star rating entry either.
            return r.empty() ? std::stod(t->value("star_rate", "0")) : std::stod(r);
        };
        // Stable, so equal scores keep their fixture order and the places do not change between
        // calls.
        std::stable_sort(ranked.begin(), ranked.end(), [&](auto a, auto b) { return score(a) > score(b); });
        int num = 1;
        for (const json *t : ranked) {
            // The place is text here but a number in the box office chart.
            list.push_back(json{{"num", std::to_string(num++)},
                                {"id", (*t)["id"]},
                                {"poster", (*t)["poster"]},
                                {"imdb_rate", (*t)["imdb_rate"]},
                                {"title_en", (*t)["title_en"]},
                                {"release", (*t)["release"]},
                                {"star_rate", t->value("star_rate", "")},
                                {"plot", t->value("plot", "")},
                                {"dub", (*t)["dub"]},
                                {"sub", (*t)["sub"]},
                                {"onlineplay", (*t)["onlineplay"]},
                                {"is_mark", isMarked(c, call.userId, t->value("id", 0)) ? 1 : 0}});
        }
    } else {
        return refused("نوع فهرست نامعتبر است");
    }
    return ok(pageOf(list, call.page(),
                     static_cast<int>(std::clamp<int64_t>(call.integer("per_page", 25), 1, 250))));
}

ApiResult terms(ServerContext &c, ApiCall &) {
    // The second branch yields a temporary, so the whole expression is a new value, and binding it
    // to the const reference keeps it alive until the end of the function.
    const json &t = c.state.fixtures.contains("terms") ? c.state.fixtures["terms"] : json::object();
    return ok(json{{"html", t.value("html", "")}});
}

// Turns a comment and, by calling itself, the approved replies below it into one nested record.
// Each level searches the full array for entries whose parent is this id, so parent links must not
// form a circle. Replies under an unapproved comment do not appear, as their parent is never
// visited.
json commentView(ServerContext &c, const json &comment, const json &all) {
    const json *author = c.state.findUser(comment.value("user_id", 0));
    json out = json{
        {"commentID", std::to_string(comment.value("id", 0))},
        {"comment_parent", comment.value("parent", 0)},
        {"replayname", comment.value("reply_name", "")},
        {"comment_author", author ? (*author)["display_name"] : json(comment.value("author", "کاربر مهمان"))},
        {"comment_content", comment["body"]},
        {"comment_date", comment["date"]},
        {"spoil", comment.value("spoil", 0) == 1 ? "1" : "0"},
        {"likes", comment.value("likes", 0)},
        {"dislikes", comment.value("dislikes", 0)},
        {"rate", comment.value("rate", 0)},
        {"image", comment.value("image", c.apiOrigin() + "/media/people/avatar.jpg")},
        {"user_id", comment.value("user_id", 0)},
        {"replies", json::array()}};
    for (const auto &reply : all) {
        if (reply.value("parent", 0) == comment.value("id", 0) && reply.value("approved", false))
            out["replies"].push_back(commentView(c, reply, all));
    }
    return out;
}

ApiResult comments(ServerContext &c, ApiCall &call) {
    // The title's id may come as "id" or as "postID"; the first wins if both are sent.
    const int64_t id = call.has("id") ? call.integer("id", 0) : call.integer("postID", 0);
    const std::string sort = call.text("sort");
    std::vector<const json *> top;
    for (const auto &cm : c.state.comments) {
        // Only approved top-level comments are collected; commentView brings in the replies.
        if (cm.value("post_id", 0) == id && cm.value("parent", 0) == 0 && cm.value("approved", false))
            top.push_back(&cm);
    }
    // Ids stand for age, as new comments take theirs from a rising counter: "old" sorts them
    // upwards and the default downwards, while "popular" goes by likes.
    if (sort == "old") {
        std::stable_sort(top.begin(), top.end(),
                         [](auto a, auto b) { return a->value("id", 0) < b->value("id", 0); });
    } else if (sort == "popular") {
        std::stable_sort(top.begin(), top.end(),
                         [](auto a, auto b) { return a->value("likes", 0) > b->value("likes", 0); });
    } else {
        std::stable_sort(top.begin(), top.end(),
                         [](auto a, auto b) { return a->value("id", 0) > b->value("id", 0); });
    }
    // The page size counts top-level comments, so a page may hold more comments than this once
    // replies are included.
    const int perPage = static_cast<int>(std::clamp<int64_t>(call.integer("per_page", 5), 1, 50));
    const int page = call.page();
    json items = json::array();
    for (size_t i = static_cast<size_t>((page - 1) * perPage);
         i < top.size() && i < static_cast<size_t>(page * perPage); ++i)
        items.push_back(commentView(c, *top[i], c.state.comments));
    return ok(json{{"items", items}});
}

ApiResult commentSend(ServerContext &c, ApiCall &call) {
    const std::string body = call.text("body");
    const int64_t postId = call.integer("post_id", 0);
    if (!c.state.title(static_cast<int>(postId)))
        return refused("عنوان مورد نظر یافت نشد");
    // Text of nothing but spaces, line breaks and tabs counts as empty, and so does empty text
    // itself.
    if (body.find_first_not_of(" \n\t") == std::string::npos)
        return refused("متن دیدگاه نمی تواند خالی باشد");
    const int64_t rate = call.integer("rate", 0);
    // 0 is allowed and is also the default, so a comment can be sent without a rating.
    if (rate < 0 || rate > 10)
        return refused("امتیاز باید بین ۰ تا ۱۰ باشد");
    // Without a parent the comment is stored with 0, the value that marks a top-level comment in
    // comments.
    const std::string parent = call.text("parent_comment");
    // New comments wait for moderation; they are not listed until approved.
    c.state.comments.push_back(json{{"id", c.state.nextId++},
                                    {"post_id", postId},
                                    {"parent", parent.empty() ? 0 : std::stoi(parent)},
                                    {"user_id", call.userId},
                                    {"body", body},
                                    {"date", "همین حالا"},
                                    {"spoil", call.integer("spoil", 0) == 1 ? 1 : 0},
                                    {"rate", rate},
                                    {"likes", 0},
                                    {"dislikes", 0},
                                    {"approved", false}});
    return ok(json{{"message", "پس از بررسی مدیر دیدگاه شما منتشر خواهد شد"}});
}

ApiResult commentLike(ServerContext &c, ApiCall &call) {
    const std::string id = call.text("comment_id"), action = call.text("action");
    if (action != "like" && action != "dislike")
        return refused("عملیات نامعتبر است");
    for (auto &cm : c.state.comments) {
        // Comments that are not approved yet cannot be voted on; they end in the same refusal as
        // unknown ones.
        if (std::to_string(cm.value("id", 0)) != id || !cm.value("approved", false))
            continue;
        // One vote per user; voting again changes it.
        json &votes = cm["votes"];
        if (!votes.is_object())
            votes = json::object();
        const std::string user = std::to_string(call.userId);
        // Keyed by user id, so a second vote overwrites the first instead of adding to it.
        votes[user] = action;
        // The counts are rebuilt from a fixed base plus the recorded votes. On the first vote the
        // current counts become the base. With 5 likes at the start, a like gives 6, and the same
        // user's change to dislike gives 5 likes and one more dislike.
        int likes = cm.value("base_likes", cm.value("likes", 0)),
            dislikes = cm.value("base_dislikes", cm.value("dislikes", 0));
        // Saved once only; storing the base again later would count the recorded votes twice.
        if (!cm.contains("base_likes")) {
            cm["base_likes"] = likes;
            cm["base_dislikes"] = dislikes;
        }
        for (const auto &[u, v] : votes.items())
            (v == "like" ? likes : dislikes)++;
        cm["likes"] = likes;
        cm["dislikes"] = dislikes;
        return ok(json{{"likes", likes}, {"dislikes", dislikes}});
    }
    return refused("دیدگاه مورد نظر یافت نشد");
}

ApiResult rateStar(ServerContext &c, ApiCall &call) {
    const int64_t id = call.integer("id", 0);
    // A missing rate becomes -1 and so fails the range check below.
    const int64_t rate = call.integer("rate", -1);
    const json *title = c.state.title(static_cast<int>(id));
    if (!title)
        return refused("عنوان مورد نظر یافت نشد");
    if (rate < 1 || rate > 10)
        return refused("امتیاز نامعتبر است");
    json &ratings = c.state.dataOf(call.userId)["ratings"];
    // Stored per title id, so rating the same title again replaces the user's earlier value.
    ratings[std::to_string(id)] = rate;
    int votes = 0;
    for (const auto &[uid, data] : c.state.userData.items())
        votes += data["ratings"].contains(std::to_string(id)) ? 1 : 0;
    const int baseVotes = std::stoi(title->value("star_votes", "0"));
    const double base = std::stod(title->value("star_rate", "0"));
    // The catalogue keeps an average and a vote count, so their product restores the sum. A base
    // of 8.0 from 9 votes gives 72; one user's 10 makes it 82 over 10 votes, shown as 8.2. The
    // title itself is not changed, so repeated calls do not pile up.
    double sum = base * baseVotes;
    for (const auto &[uid, data] : c.state.userData.items()) {
        if (data["ratings"].contains(std::to_string(id)))
            sum += data["ratings"][std::to_string(id)].get<double>();
    }
    char rateText[16];
    std::snprintf(rateText, sizeof rateText, "%.1f", sum / std::max(1, baseVotes + votes));
    return ok(json{{"votes", std::to_string(baseVotes + votes) + " رای"}, {"rate", rateText}});
}

// A switch: the first call marks the title and the next one removes the mark. The answer's "mark"
// tells the state after the call.
ApiResult mark(ServerContext &c, ApiCall &call) {
    const int id = static_cast<int>(call.integer("id", 0));
    if (!c.state.title(id))
        return refused("عنوان مورد نظر یافت نشد");
    json &marks = c.state.dataOf(call.userId)["marks"];
    const auto it = std::find(marks.begin(), marks.end(), id);
    const bool added = it == marks.end();
    if (added)
        marks.insert(marks.begin(), id);
    else
        marks.erase(it);
    return ok(json{{"mark", added}, {"message", added ? "به لیست تماشا اضافه شد" : "از لیست تماشا حذف شد"}});
}

} // namespace

// The flag is true for the four endpoints that write something in the caller's name: sending a
// comment, voting, rating and marking. The reading endpoints are open to guests, though several of
// them still use call.userId to fill in personal marks.
void registerCatalogueEndpoints(EndpointTable &t) {
    t["splash"] = {false, splash};
    t["single"] = {false, single};
    t["search"] = {false, search};
    t["search_fields"] = {false, searchFields};
    t["people"] = {false, people};
    t["people_archive"] = {false, peopleArchive};
    t["collection_archive"] = {false, collectionArchive};
    t["list_archive"] = {false, listArchive};
    t["top"] = {false, top};
    t["terms"] = {false, terms};
    t["comments"] = {false, comments};
    t["comment_send"] = {true, commentSend};
    t["comment_like"] = {true, commentLike};
    t["rate_star"] = {true, rateStar};
    t["mark"] = {true, mark};
}

} // namespace devserver
