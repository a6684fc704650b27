/*
 * Checks DeepLink::parse() with two tables: links that must open a title, and texts that must lead
 * home with a reason. Each row becomes a test of its own, named by the row's name field. The
 * parser reports failure through the value it returns, so a good link shows an empty reason, while
 * a bad one shows Kind::Home, an empty titleId and the expected words inside reason. Rewording a
 * reason or widening the accepted form means changing the matching rows too.
 */
#include "core/shell/deep_link.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using Kind = DeepLink::Kind;

struct GoodCase {
    const char *name;
    QString text;
    Kind kind;
    QString id;
};
// Test names and failure messages show the case by its name.
void PrintTo(const GoodCase &c, std::ostream *os) { *os << c.name; }

class GoodLinks : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodLinks, OpenTheirTitle) {
    const DeepLink link = DeepLink::parse(GetParam().text);
    EXPECT_EQ(link.kind, GetParam().kind);
    EXPECT_EQ(link.titleId, GetParam().id);
    EXPECT_TRUE(link.reason.isEmpty()) << link.reason.toStdString();
}

// Scheme and host ignore case, one trailing slash is dropped, and the id comes out in one form:
// ۱۰۰۲ becomes 1002 and 0042 becomes 42, so a title has the same id however it was typed. The
// twelve nines sit at the upper edge of the accepted length; the other table refuses thirteen
// digits.
INSTANTIATE_TEST_SUITE_P(
    DeepLink, GoodLinks,
    ::testing::Values(
        GoodCase{"title", QStringLiteral("tarnix://title/1002"), Kind::Title, QStringLiteral("1002")},
        GoodCase{"play", QStringLiteral("tarnix://play/1002"), Kind::Play, QStringLiteral("1002")},
        GoodCase{"trailing_slash", QStringLiteral("tarnix://title/7/"), Kind::Title, QStringLiteral("7")},
        GoodCase{"upper_scheme_and_host", QStringLiteral("TARNIX://PLAY/55"), Kind::Play, QStringLiteral("55")},
        GoodCase{"mixed_case", QStringLiteral("Tarnix://Title/3"), Kind::Title, QStringLiteral("3")},
        GoodCase{"leading_zeros", QStringLiteral("tarnix://title/0042"), Kind::Title, QStringLiteral("42")},
        GoodCase{"persian_digits", QStringLiteral("tarnix://title/۱۰۰۲"), Kind::Title, QStringLiteral("1002")},
        GoodCase{"arabic_indic_digits", QStringLiteral("tarnix://play/١٢"), Kind::Play, QStringLiteral("12")},
        GoodCase{"twelve_digits", QStringLiteral("tarnix://title/999999999999"), Kind::Title,
                 QStringLiteral("999999999999")}),
    [](const auto &info) { return std::string(info.param.name); });

struct BadCase {
    const char *name;
    QString text;
    // A fragment of the reason, matched with its case, so the words around it can change without
    // touching the row.
    const char *reasonPart;
};
// Test names and failure messages show the case by its name.
void PrintTo(const BadCase &c, std::ostream *os) { *os << c.name; }

class BadLinks : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadLinks, LeadHomeWithAReason) {
    const DeepLink link = DeepLink::parse(GetParam().text);
    EXPECT_EQ(link.kind, Kind::Home);
    EXPECT_TRUE(link.titleId.isEmpty());
    EXPECT_TRUE(link.reason.contains(QLatin1String(GetParam().reasonPart)))
        << "reason: " << link.reason.toStdString();
}

// The rows also fix which complaint is given. The dots in title/../1002 are not resolved, so it
// counts as extra path, and %31%30 is refused instead of being decoded to 10. Fullwidth １２ and the
// superscript ² are refused although Unicode gives them digit values, unlike the Persian and
// Arabic-Indic digits accepted above. The last row is 16 characters plus maxLength zeros, 16 over
// the limit, and the complaint is about the whole link, not its id.
INSTANTIATE_TEST_SUITE_P(
    DeepLink, BadLinks,
    ::testing::Values(
        BadCase{"empty", QString(), "empty"},
        BadCase{"other_scheme", QStringLiteral("https://title/1002"), "not a tarnix"},
        BadCase{"scheme_without_slashes", QStringLiteral("tarnix:title/1002"), "not a tarnix"},
        BadCase{"scheme_only", QStringLiteral("tarnix://"), "unknown link kind"},
        BadCase{"other_host", QStringLiteral("tarnix://search/1002"), "unknown link kind"},
        BadCase{"host_prefix", QStringLiteral("tarnix://titles/1002"), "unknown link kind"},
        BadCase{"no_id", QStringLiteral("tarnix://title"), "without a title id"},
        BadCase{"empty_id", QStringLiteral("tarnix://title/"), "without a title id"},
        BadCase{"two_slashes", QStringLiteral("tarnix://title//"), "without a title id"},
        BadCase{"extra_part", QStringLiteral("tarnix://title/1002/extra"), "extra path"},
        BadCase{"dot_dot", QStringLiteral("tarnix://title/../1002"), "extra path"},
        BadCase{"letters", QStringLiteral("tarnix://title/abc"), "not a number"},
        BadCase{"digits_then_letters", QStringLiteral("tarnix://title/12a"), "not a number"},
        BadCase{"negative", QStringLiteral("tarnix://title/-5"), "not a number"},
        BadCase{"plus", QStringLiteral("tarnix://title/+5"), "not a number"},
        BadCase{"space", QStringLiteral("tarnix://title/10 02"), "not a number"},
        BadCase{"percent_encoded", QStringLiteral("tarnix://title/%31%30"), "not a number"},
        BadCase{"fullwidth_digits", QStringLiteral("tarnix://title/１２"), "not a number"},
        BadCase{"superscript_digit", QStringLiteral("tarnix://title/1²"), "not a number"},
        BadCase{"query", QStringLiteral("tarnix://title/1002?x=1"), "query"},
        BadCase{"fragment", QStringLiteral("tarnix://play/1002#t"), "query"},
        BadCase{"zero", QStringLiteral("tarnix://title/0"), "zero"},
        BadCase{"many_zeros", QStringLiteral("tarnix://play/0000"), "zero"},
        BadCase{"thirteen_digits", QStringLiteral("tarnix://title/1000000000000"), "too long"},
        BadCase{"absurd_id", QStringLiteral("tarnix://title/") + QString(2000, u'9'), "too long"},
        BadCase{"absurd_link", QStringLiteral("tarnix://title/1") + QString(DeepLink::maxLength, u'0'), "longer"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
