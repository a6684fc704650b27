/*
 * Checks the path of a subtitle from bytes to screen in separate steps: decoding the body as
 * UTF-8, parsing WebVTT text into cues, finding the cue for a playback position, and choosing
 * between an English and a Persian file. The parser is driven by a table of whole files with their
 * expected cues. The index is compared with a plain linear search on random lists, so that search
 * is the definition of a right answer. Cue times are in microseconds throughout, and the expected
 * values are written in milliseconds through one helper.
 */
#include "core/playback/caption_index.h"
#include "core/playback/caption_loader.h"
#include "core/playback/player_preferences.h"
#include "core/playback/subtitle_selection.h"
#include "core/playback/webvtt_parser.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Cue times are microseconds, so ms(2500) is 2500000; a bare number in an expected cue would be a
// thousand times too small.
constexpr qint64 ms(qint64 milliseconds) {
    return milliseconds * 1000;
}

// Comparing this text instead of the lists makes a failed check print each cue's times and text,
// one cue after another. The times are printed in microseconds.
std::string describe(const CaptionCues &cues) {
    std::string out;
    for (const CaptionList &cue : cues)
        out += std::to_string(cue.startUs) + "-" + std::to_string(cue.endUs) + " [" + cue.text.toStdString() +
               "]\n";
    return out;
}

struct ParseCase {
    const char *name;
    QString file;
    CaptionCues expected;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ParseCase &shape, std::ostream *out) {
    *out << shape.name;
}

class WebVttShapes : public ::testing::TestWithParam<ParseCase> {};

TEST_P(WebVttShapes, ReadAsTheViewerShouldSeeThem) {
    const ParseCase &shape = GetParam();
    EXPECT_EQ(describe(parseWebVTT(shape.file)), describe(shape.expected)) << shape.name;
}

const QString kExample = QStringLiteral("WEBVTT\n"
                                        "\n"
                                        "1\n"
                                        "00:00:01.000 --> 00:00:02.500 align:center\n"
                                        "<i>Hello</i>\n"
                                        "\n"
                                        "2\n"
                                        "00:01.000 --> 00:03.000\n"
                                        "A\n"
                                        "\n"
                                        "B\n");
// The blank line between "A" and "B" neither ends the second cue nor leaves an empty line in its
// text, and the "2" above its timing line is not added to "Hello".
const CaptionCues kExampleCues = {{ms(1000), ms(2500), "Hello"}, {ms(1000), ms(3000), "A\nB"}};

// The text is taken by value because replace() changes it in place; kExample itself must stay as
// it is for the other cases.
QString withCrLf(QString text) {
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// Fractions are padded or cut to three digits: 8.05 is 8050 ms and 01:02:04.1234 is 3724123 ms. A
// time that can't be read becomes 0 while its cue stays, as with the SRT commas. Character
// references are decoded once, after the tags are gone, so "&lt;i&gt;" ends as a visible "<i>" and
// "&amp;lt;" ends as "&lt;". Test names may hold only letters, digits and underscores, so the
// suffix is built from the index, and inserting a case renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Parser, WebVttShapes,
    ::testing::Values(
        ParseCase{"the example: settings ignored, tags removed, a blank line inside the second cue", kExample,
                  kExampleCues},
        ParseCase{"Windows line ends", withCrLf(kExample), kExampleCues},
        ParseCase{"a byte order mark before the header", QChar(0xFEFF) + kExample, kExampleCues},
        ParseCase{"a byte order mark on a file that starts with its first cue",
                  QString(QChar(0xFEFF)) + "00:00:04.000 --> 00:00:05.000\nfirst\n",
                  {{ms(4000), ms(5000), "first"}}},
        ParseCase{"header lines and a title after WEBVTT",
                  "WEBVTT - Metropolis\nKind: captions\nLanguage: fa\n\n00:01.000 --> 00:02.000\nسلام\n",
                  {{ms(1000), ms(2000), "سلام"}}},
        ParseCase{"hours, hour-less times and fractions of every length",
                  "WEBVTT\n\n01:02:03.5 --> 01:02:04.1234\nlong\n\n00:07 --> 00:08.05\nshort\n",
                  {{ms(3723500), ms(3724123), "long"}, {ms(7000), ms(8050), "short"}}},
        ParseCase{"every kind of cue setting after the end time",
                  "WEBVTT\n\n00:01.000 --> 00:02.000 position:10%,line-left align:left size:35% line:0 "
                  "vertical:rl region:fred\nset\n",
                  {{ms(1000), ms(2000), "set"}}},
        ParseCase{
            "text identifiers never join the cue before them",
            "WEBVTT\n\nintro\n00:01.000 --> 00:02.000\nHello\n\nscene-2 part\n00:03.000 --> "
            "00:04.000\nWorld\n\nسکانس سه\n00:05.000 --> 00:06.000\nEnd\n",
            {{ms(1000), ms(2000), "Hello"}, {ms(3000), ms(4000), "World"}, {ms(5000), ms(6000), "End"}}},
        ParseCase{"a lone text line between two timing lines is text, not an identifier",
                  "WEBVTT\n\n00:01.000 --> 00:02.000\nOnly line\n00:03.000 --> 00:04.000\nNext\n",
                  {{ms(1000), ms(2000), "Only line"}, {ms(3000), ms(4000), "Next"}}},
        ParseCase{"NOTE, STYLE and REGION blocks are never text",
                  "WEBVTT\n\nSTYLE\n::cue { color: red }\n\nREGION\nid:fred\nwidth:40%\n\n00:01.000 --> "
                  "00:02.000\nHello\n\nNOTE this is a comment\nthat spans lines\n\nSTYLE\n::cue(b) { "
                  "color: peachpuff }\n\n00:03.000 --> 00:04.000\nWorld\n\nNOTE\nlast words\n",
                  {{ms(1000), ms(2000), "Hello"}, {ms(3000), ms(4000), "World"}}},
        ParseCase{"a line NOTE right after the timing line is the cue's text",
                  "WEBVTT\n\n00:01.000 --> 00:02.000\nNOTE\n",
                  {{ms(1000), ms(2000), "NOTE"}}},
        ParseCase{"cues whose text is empty are dropped",
                  "WEBVTT\n\n00:01.000 --> 00:02.000\n<b></b>\n\n00:03.000 --> 00:04.000\n\n00:05.000 --> "
                  "00:06.000\n&lrm;&nbsp;\n\n00:07.000 --> 00:08.000\nkept\n",
                  {{ms(7000), ms(8000), "kept"}}},
        ParseCase{"overlapping cues stay in file order",
                  "WEBVTT\n\n00:05.000 --> 00:10.000\nlate\n\n00:01.000 --> 00:20.000\nlong\n",
                  {{ms(5000), ms(10000), "late"}, {ms(1000), ms(20000), "long"}}},
        ParseCase{"SRT commas make both times zero",
                  "1\n00:00:05,000 --> 00:00:06,000\nSRT line\n",
                  {{0, 0, "SRT line"}}},
        ParseCase{"a digit-only line inside a cue is dropped",
                  "WEBVTT\n\n00:01.000 --> 00:02.000\nThe answer is\n42\n",
                  {{ms(1000), ms(2000), "The answer is"}}},
        ParseCase{
            "tags of every kind go, character references are decoded after them",
            "WEBVTT\n\n00:01.000 --> 00:02.000\n<v Roger>Hi</v> <c.yellow>there</c><00:00:01.500>!\n"
            "&lt;i&gt;Tom &amp; Jerry&nbsp;&#1587;&#x644;&#X627;&#1605; &amp;lt; &bogus; &#0; &#xD800;\n",
            {{ms(1000), ms(2000),
              QString::fromUtf8("Hi there!\n<i>Tom & Jerry\u00A0سلام &lt; &bogus; &#0; &#xD800;")}}},
        ParseCase{"bidi marks are decoded",
                  "WEBVTT\n\n00:01.000 --> 00:02.000\n&rlm;ساعت 10&lrm;\n",
                  {{ms(1000), ms(2000), QString::fromUtf8("\u200Fساعت 10\u200E")}}},
        ParseCase{"out-of-range and malformed times read as zero, the cue is kept",
                  "WEBVTT\n\n00:61.000 --> 00:02.000\nA\n\n00:01:60.000 --> 01:00:00.000\nB\n\n-1:02.000 --> "
                  "a0:05.000\nC\n\n1:2:3 --> 0:0:4.5\nD\n\n00:01.2.3 --> 00:09.000\nE\n",
                  {{0, ms(2000), "A"},
                   {0, ms(3600000), "B"},
                   {0, 0, "C"},
                   {ms(3723000), ms(4500), "D"},
                   {0, ms(9000), "E"}}},
        ParseCase{"a file without timing lines has no cues", "WEBVTT\n\nJust words\n\nand more\n", {}},
        ParseCase{"an empty file has no cues", "", {}}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return "shape" + std::to_string(info.index); });

// Hours and the fraction may be absent, but minutes and seconds must both be there. Spaces around
// the whole time are ignored, and a single digit per part is enough: " 1:2 " is 60 + 2 = 62
// seconds. Hours may go past 99, as in 100:59:59.999.
TEST(WebVttTimestamp, PartsAreDigitsAndInRange) {
    EXPECT_EQ(parseWebVTTTimestamp(u"00:00:01.5"), ms(1500));
    EXPECT_EQ(parseWebVTTTimestamp(u" 1:2 "), ms(62000));
    EXPECT_EQ(parseWebVTTTimestamp(u"100:59:59.999"), ms(100LL * 3600000 + 3599999));
    EXPECT_EQ(parseWebVTTTimestamp(u"00:05."), ms(5000)) << "an empty fraction is zero milliseconds";
    // A bad time gives nullopt, not 0, so a caller can tell it from a real zero. The ten-digit
    // hour is all digits but too large: 9999999999 hours are about 3.6e19 microseconds, beyond the
    // 9.2e18 a qint64 can hold.
    for (const char16_t *bad : {u"01.000", u"00:05,000", u"00:60.000", u"60:00.000", u"00:+5.000", u"1:2:3:4",
                                u"", u"00: 05.000", u"9999999999:00:00.000", u"00:05.x"})
        EXPECT_EQ(parseWebVTTTimestamp(bad), std::nullopt) << QString::fromUtf16(bad).toStdString();
}

// The rule the index must answer exactly: the first cue in list order with
// start <= p < end.
qsizetype linearFind(const CaptionCues &cues, qint64 p) {
    // Overlapping cues are settled by list order, not by start time: with cues of 5-10 s and then
    // 1-20 s, position 6 s gives 0 and position 12 s gives 1.
    for (qsizetype i = 0; i < cues.size(); ++i) {
        if (cues[i].startUs <= p && p < cues[i].endUs)
            return i;
    }
    return -1;
}

TEST(CaptionIndex, AnswersLikeTheLinearRuleOnRandomLists) {
    // The fixed seed makes a failing list come back on the next run with the same standard
    // library.
    std::mt19937 random(20240611);
    for (int list = 0; list < 300; ++list) {
        const int count = std::uniform_int_distribution<int>(0, 120)(random);
        // Coarse times so that starts, ends and positions often coincide.
        std::uniform_int_distribution<int> start(0, 200);
        // Lengths run from -500 to 4000 ms, so some cues are empty or end before they start and
        // must never be found. The latest start is 20000 ms, so no cue ends after 24000 ms and the
        // ticks up to 25000 ms pass them all.
        std::uniform_int_distribution<int> length(-5, 40);
        CaptionCues cues;
        for (int i = 0; i < count; ++i) {
            const qint64 s = ms(start(random) * 100);
            cues.append({s, s + ms(length(random) * 100), QString::number(i)});
        }
        // One index answers the ticks, the seeks and the boundary checks in turn, so its answer
        // must not depend on which position was asked before.
        const CaptionIndex index(cues);

        // Playback: ticks of 100 ms from before the first cue to past the last.
        for (qint64 p = ms(-300); p <= ms(25000); p += ms(100))
            ASSERT_EQ(index.find(p), linearFind(cues, p)) << "list " << list << " tick " << p;
        // Seeks anywhere, backwards included, and both sides of every boundary.
        std::uniform_int_distribution<qint64> anywhere(ms(-1000), ms(26000));
        // Random microsecond positions seldom fall on the 100 ms grid that the cues and ticks
        // share, so these also test the inside of the gaps.
        for (int i = 0; i < 200; ++i) {
            const qint64 p = anywhere(random);
            ASSERT_EQ(index.find(p), linearFind(cues, p)) << "list " << list << " seek " << p;
        }
        for (const CaptionList &cue : cues) {
            // One microsecond either side of a start or end is where a wrong < or <= shows. The
            // end is asked before the start, which makes the position jump backwards for a cue of
            // positive length.
            for (const qint64 p : {cue.endUs, cue.startUs, cue.endUs - 1, cue.startUs - 1, cue.endUs + 1})
                ASSERT_EQ(index.find(p), linearFind(cues, p)) << "list " << list << " boundary " << p;
        }
    }
}

// The range is half open: at 2500 ms the first cue is over and the second has begun, so two
// touching cues never compete. A cue with start equal to end covers no position, and an index
// holding only such cues counts as empty.
TEST(CaptionIndex, ACueIsNotShownAtItsEnd) {
    const CaptionIndex index(CaptionCues{{ms(1000), ms(2500), "Hello"}, {ms(2500), ms(3000), "next"}});
    EXPECT_EQ(index.find(ms(2500) - 1), 0);
    EXPECT_EQ(index.find(ms(2500)), 1) << "the next cue, not the ended one";
    EXPECT_EQ(index.find(ms(3000)), -1);
    EXPECT_EQ(index.find(ms(1000)), 0) << "shown from its start";
    EXPECT_EQ(index.find(ms(1000) - 1), -1);
    EXPECT_TRUE(CaptionIndex(CaptionCues{{0, 0, "SRT"}}).isEmpty()) << "a zero-length cue is never shown";
}

// One row of the decision table: the two preferences and the two addresses going in, then the
// address chosen and the subtitle type left behind. Type 0 asks for Persian, 1 for English and 2
// for no subtitles; an empty address means that there is no such file.
struct SelectionCase {
    int dual;
    int type;
    QString english;
    QString persian;
    QString chosen;
    int typeAfter;
};

TEST(SubtitleSelection, ChoosesTheFileAndFollowsAFallbackWithTheSubtitleType) {
    const QString e = QStringLiteral("https://cdn.test/en.vtt");
    const QString p = QStringLiteral("https://cdn.test/fa.vtt");
    const QList<SelectionCase> cases = {
        {1, 0, e, p, p, 0},  // dual: Persian first
        {1, 1, e, p, p, 1},  // dual ignores the subtitle type, and never changes it
        {1, 1, e, "", e, 1}, // dual without Persian: English
        {1, 0, "", "", "", 0}, {0, 0, e, p, p, 0},    {0, 1, e, p, e, 1},
        {0, 1, "", p, p, 0}, // English wanted, only Persian: Persian, and the type follows
        {0, 0, e, "", e, 1}, // Persian wanted, only English: English, and the type follows
        {0, 1, "", "", "", 1}, {0, 0, "", "", "", 0}, {0, 2, e, p, p, 2},
        {0, 2, e, "", e, 2}, // "no subtitles" is the user's choice and stays
    };
    // selectSubtitle() may write the type preference as well as return an address, so both
    // preferences are set anew for each row and the type is read back after the call. Row {0, 1,
    // "", p, p, 0} starts with English, gets the Persian file and ends with type 0.
    for (const SelectionCase &c : cases) {
        PlayerPreferences preferences;
        preferences.selectedSubtitleEnglishPersian.set(c.dual);
        preferences.selectedSubtitleTypeProvider.set(c.type);
        const QString chosen = selectSubtitle(c.english, c.persian, preferences);
        const std::string where = "dual " + std::to_string(c.dual) + " type " + std::to_string(c.type) +
                                  " english " + c.english.toStdString() + " persian " +
                                  c.persian.toStdString();
        EXPECT_EQ(chosen, c.chosen) << where;
        EXPECT_EQ(preferences.selectedSubtitleTypeProvider.value(), c.typeAfter) << where;
    }
}

// Bytes that aren't valid UTF-8 must raise CaptionLoadError instead of turning into replacement
// characters. The bad bodies are a lead byte without its continuation, a sequence cut off by the
// end, a lone Latin-1 byte, and "/" written in two bytes where UTF-8 allows only one.
TEST(CaptionLoader, OnlyValidUtf8IsText) {
    EXPECT_EQ(CaptionLoader::decodeBody(
                  QByteArray("WEBVTT\n\n00:01.000 --> 00:02.000\n\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85\n")),
              QString::fromUtf8("WEBVTT\n\n00:01.000 --> 00:02.000\nسلام\n"));
    for (const QByteArray &bad : {QByteArray("ok \xc3\x28 then"), QByteArray("cut at the end \xd8"),
                                  QByteArray("latin-1 caf\xe9"), QByteArray("overlong \xc0\xaf")})
        EXPECT_THROW(CaptionLoader::decodeBody(bad), CaptionLoadError) << bad.toStdString();
}

} // namespace
