/*
 * Drives a caption controller and its loader against local HTTP servers and checks which subtitle
 * files are requested, which cue list each one lands in and which line is shown at a playback
 * position. The first fixture answers at once from a fixed table of addresses; its tests set three
 * preference cells, start a load, wait for it, then move a fake position and call tick(). The
 * second fixture holds requests until the test answers them, so loads finish in a chosen order and
 * a late answer can be checked against newer captions.
 */
#include "core/playback/caption_controller.h"
#include "core/playback/caption_loader.h"
#include "core/playback/player_preferences.h"
#include "held_http_server.h"
#include "loopback_http_server.h"
#include "test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// One cue, by default from 1000 to 3000 ms, which is why the tests below place the position at
// 1500 or 2000 ms to see its text.
QByteArray vtt(const QString &text, const char *start = "00:01.000", const char *end = "00:03.000") {
    return "WEBVTT\n\n" + QByteArray(start) + " --> " + QByteArray(end) + "\n" + text.toUtf8() + "\n";
}

// A valid subtitle file of about `bytes` bytes.
QByteArray vttOfSize(qint64 bytes) {
    // Whole cues are appended until the size is reached, so the result overshoots `bytes` by less
    // than one cue. The callers stay 64 KiB away from the cap on either side, far more than that
    // overshoot, so each file lands on the intended side.
    QByteArray body = "WEBVTT\n\n";
    for (int i = 0; body.size() < bytes; ++i)
        body += "00:" + QByteArray::number(i % 60).rightJustified(2, '0') + ".000 --> 00:59.000\nline " +
                QByteArray::number(i) + " of a long file\n\n";
    return body;
}

LoopbackHttpServer::Response answer(QByteArray body, int status = 200) {
    LoopbackHttpServer::Response response;
    response.status = status;
    response.body = std::move(body);
    response.contentType = "text/vtt";
    return response;
}

// Maps a request target to its canned answer. Most of the error answers carry a well-formed
// subtitle body on purpose: a loader that parsed the body without looking at the status would find
// a cue there, and the test would notice.
LoopbackHttpServer::Response serve(const LoopbackHttpServer::Request &request) {
    // Static, so the two large bodies are built on the first request and reused by later ones.
    static const QByteArray nearCap = vttOfSize(CaptionLoader::maxBodyBytes - 64 * 1024);
    static const QByteArray overCap = vttOfSize(CaptionLoader::maxBodyBytes + 64 * 1024);
    const QByteArray &target = request.target;
    if (target == "/en.vtt")
        return answer(vtt("English"));
    if (target == "/fa.vtt")
        return answer(vtt("فارسی"));
    if (target == "/dub.vtt")
        return answer(vtt("دوبله"));
    if (target == "/timed.vtt")
        return answer("WEBVTT\n\n00:01.000 --> 00:02.500\nسلام\n\n00:02.500 --> 00:04.000\nدنیا\n");
    if (target == "/missing.vtt")
        return answer(vtt("an error page that happens to look like captions"), 404);
    if (target == "/not-authoritative.vtt")
        return answer(vtt("from a proxy"), 203);
    if (target == "/choices.vtt")
        return answer(vtt("a list of choices, not the file"), 300);
    if (target == "/broken.vtt")
        return answer(vtt("a server error page"), 500);
    if (target == "/near-cap.vtt")
        return answer(nearCap);
    if (target == "/over-cap.vtt")
        return answer(overCap);
    // The byte E9 is "é" in Latin-1, but in UTF-8 it opens a three-byte sequence, and the line
    // break after it cannot continue one. The rest of the file is valid, so the encoding is the
    // one thing to reject.
    if (target == "/latin1.vtt")
        return answer("WEBVTT\n\n00:01.000 --> 00:02.000\ncaf\xe9\n");
    if (target == "/cut.vtt") {
        LoopbackHttpServer::Response cut;
        cut.closeAtOnce = true;
        return cut;
    }
    return answer("not here", 404);
}

// An empty list gives an empty string, so a table row can write "" for "no cues in this list" and
// need no separate size check.
QString firstText(const CaptionCues &cues) {
    return cues.isEmpty() ? QString() : cues.first().text;
}

// The members are built in the order they are declared and destroyed in reverse, so the
// controller, which is built on the preferences, must stay below them and goes away before them.
class CaptionControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads the member when it is called, so a test moves playback just by
        // assigning positionMs before the next tick.
        captions.setPositionSource([this] { return positionMs; });
        captions.setSources({server.url("/en.vtt"), server.url("/fa.vtt"), server.url("/dub.vtt")});
    }

    // The server's log keeps growing through a test, so a caller notes its size before acting and
    // passes that as `first`. The result keeps the order of arrival, which is what lets a test
    // tell "Persian then English" from the reverse.
    QList<QByteArray> targetsSince(qsizetype first) const {
        QList<QByteArray> targets;
        for (qsizetype i = first; i < server.requests().size(); ++i)
            targets << server.requests()[i].target;
        return targets;
    }

    // Writes the cells one after another, so the controller can pass through mixed states in
    // between: going from 1,0,0 to 0,1,1 it sees 0,0,0 and 0,1,0 first.
    void setCells(int dual, int audio, int type) {
        preferences.selectedSubtitleEnglishPersian.set(dual);
        preferences.selectedAudioTypeProvider.set(audio);
        preferences.selectedSubtitleTypeProvider.set(type);
    }

    LoopbackHttpServer server{&serve};
    PlayerPreferences preferences;
    CaptionController captions{preferences};
    qint64 positionMs = 0;
};

// One row of the reload table. In the cells, audio 1 is the film's own sound and 0 the dub; type 0
// asks for Persian, 1 for English and 2 for no subtitles. `requested` lists the expected targets
// in order.
struct ReloadCase {
    const char *name;
    int dual, audio, type;
    bool hasEnglish;
    QList<QByteArray> requested;
    QString persian;
    QString english;
};

TEST_F(CaptionControllerTest, ReloadLoadsTheFilesTheCellsAskFor) {
    const QList<ReloadCase> cases = {
        {"own audio, Persian", 0, 1, 0, true, {"/fa.vtt"}, "فارسی", ""},
        {"own audio, English", 0, 1, 1, true, {"/en.vtt"}, "", "English"},
        // The single-file load stores into the English list for any type but Persian; nothing is drawn.
        {"own audio, no subtitles: the Persian file", 0, 1, 2, true, {"/fa.vtt"}, "", "فارسی"},
        {"dubbed: the dub's own subtitle whatever the type", 0, 0, 1, true, {"/dub.vtt"}, "دوبله", ""},
        {"English wanted but missing: no fallback here", 0, 1, 1, false, {}, "", ""},
        {"dual, own audio: Persian then English", 1, 1, 0, true, {"/fa.vtt", "/en.vtt"}, "فارسی", "English"},
        {"dual, dubbed: dub file, English", 1, 0, 0, true, {"/dub.vtt", "/en.vtt"}, "دوبله", "English"},
        {"dual without English: Persian alone", 1, 1, 0, false, {"/fa.vtt"}, "فارسی", ""},
    };
    // The rows share one controller, so each also shows that a reload replaces what the row before
    // it left. The row with the missing English file makes no request, yet must end with both
    // lists empty although the dubbed row before it had filled the Persian one.
    for (const ReloadCase &c : cases) {
        setCells(c.dual, c.audio, c.type);
        captions.setSources({c.hasEnglish ? server.url("/en.vtt") : QString(), server.url("/fa.vtt"),
                             server.url("/dub.vtt")});
        const qsizetype before = server.requests().size();
        testsupport::await(captions.reload());
        EXPECT_EQ(targetsSince(before), c.requested) << c.name;
        EXPECT_EQ(firstText(captions.persianCues()), c.persian) << c.name;
        EXPECT_EQ(firstText(captions.englishCues()), c.english) << c.name;
        // The timer runs exactly when at least one list has cues. That includes the "no subtitles"
        // row, whose file is stored in the English list although its text is not drawn.
        EXPECT_EQ(captions.ticking(), !c.persian.isEmpty() || !c.english.isEmpty()) << c.name;
        for (const auto &request : server.requests().mid(before)) {
            EXPECT_EQ(request.method, "GET") << c.name;
            EXPECT_FALSE(request.target.contains("token")) << "a plain request, no credentials";
            EXPECT_FALSE(request.headers.contains("authorization")) << c.name;
        }
    }
}

// Calls the loader directly, without the controller. The rows differ in one respect at a time:
// status, size, encoding, a dropped connection or an address that is no HTTP address. Of the
// statuses tried, 200 and 203 are read, while 300, 404 and 500 are refused.
TEST_F(CaptionControllerTest, OnlyAWholeSuccessfulUtf8AnswerWithinTheCapIsRead) {
    struct LoadCase {
        QString address;
        bool loads;
    };
    const QList<LoadCase> cases = {
        {server.url("/fa.vtt"), true},
        {server.url("/near-cap.vtt"), true},
        {server.url("/not-authoritative.vtt"), true},
        {server.url("/missing.vtt"), false}, // a 404 whose body is a valid subtitle file
        {server.url("/choices.vtt"), false},
        {server.url("/broken.vtt"), false},
        {server.url("/over-cap.vtt"), false},
        {server.url("/latin1.vtt"), false},
        {server.url("/cut.vtt"), false},
        {QStringLiteral("file:///etc/hostname"), false},
        {QStringLiteral("not an address"), false},
    };
    for (const LoadCase &c : cases) {
        bool loaded = false;
        // A refusal arrives as CaptionLoadError and leaves `loaded` false. Any other exception is
        // not caught here and fails the test, so a new kind of failure in the loader has to be
        // turned into this type.
        try {
            const CaptionCues cues = testsupport::await(CaptionLoader::load(c.address));
            loaded = !cues.isEmpty();
        } catch (const CaptionLoadError &) {
        }
        EXPECT_EQ(loaded, c.loads) << c.address.toStdString();
    }
}

// A good file is loaded and shown first, so the empty lists, empty line and stopped timer at the
// end can only come from the failed load and not from the initial state.
TEST_F(CaptionControllerTest, AFailedFileLeavesNoCaptions) {
    testsupport::await(captions.loadSingle(server.url("/fa.vtt")));
    ASSERT_FALSE(captions.persianCues().isEmpty());
    positionMs = 1500;
    captions.tick();
    ASSERT_EQ(captions.line(), QStringLiteral("فارسی"));

    testsupport::await(captions.loadSingle(server.url("/missing.vtt")));
    EXPECT_TRUE(captions.persianCues().isEmpty());
    EXPECT_TRUE(captions.englishCues().isEmpty());
    EXPECT_EQ(captions.line(), QString());
    EXPECT_FALSE(captions.ticking());
}

TEST_F(CaptionControllerTest, CaptionsFollowThePositionAndEndAtTheCueEnd) {
    testsupport::await(captions.loadSingle(server.url("/timed.vtt")));
    ASSERT_TRUE(captions.ticking());
    EXPECT_EQ(captions.tickInterval(), std::chrono::milliseconds(100));
    // Created after the load, so the counts below cover the ticks alone.
    QSignalSpy changes(&captions, &CaptionController::lineChanged);

    struct Step {
        qint64 positionMs;
        QString line;
        int changesSoFar;
    };
    // A cue includes its start and excludes its end: 2499 still shows the first text, 2500 already
    // the second, and 4000 nothing. The signal count rises only when the line differs from the
    // last one, so 1000, 2000 and 2499 together add one. The step back to 1200 shows that the
    // lookup does not rely on the position moving forward.
    const QList<Step> steps = {
        {0, "", 0},        {999, "", 0},      {1000, "سلام", 1}, {2000, "سلام", 1},
        {2499, "سلام", 1}, {2500, "دنیا", 2}, {3999, "دنیا", 2}, {4000, "", 3},
        {9000, "", 3},     {1200, "سلام", 4}, // a seek backwards
    };
    for (const Step &step : steps) {
        positionMs = step.positionMs;
        captions.tick();
        EXPECT_EQ(captions.line(), step.line) << "at " << step.positionMs << " ms";
        EXPECT_EQ(changes.count(), step.changesSoFar) << "at " << step.positionMs << " ms";
    }

    // The timer itself reads the position.
    captions.setTickInterval(std::chrono::milliseconds(5));
    // The last step left the first cue's text on show, and tick() is not called again, so the
    // second text can appear only if the timer fires and asks for the position.
    positionMs = 3000;
    EXPECT_TRUE(testsupport::waitUntil([&] { return captions.line() == QStringLiteral("دنیا"); }));

    captions.clear();
    EXPECT_FALSE(captions.ticking());
    EXPECT_EQ(captions.line(), QString());
    EXPECT_TRUE(captions.persianCues().isEmpty());
}

TEST_F(CaptionControllerTest, DualCaptionsPutPersianAboveEnglish) {
    positionMs = 2000;
    setCells(1, 1, 0);
    testsupport::await(captions.reload());
    captions.tick();
    EXPECT_EQ(captions.line(), QStringLiteral("فارسی\nEnglish"));

    // Only the audio cell changes, but a reload is needed: the dub's text comes from another file
    // and takes the Persian list's place.
    setCells(1, 0, 0);
    testsupport::await(captions.reload());
    captions.tick();
    EXPECT_EQ(captions.line(), QStringLiteral("دوبله\nEnglish"))
        << "dubbed: the upper line is the dub's subtitle";

    // With both texts present, the cells alone decide what is drawn.
    QSignalSpy changes(&captions, &CaptionController::lineChanged);
    struct Shown {
        int dual, audio, type;
        QString line;
    };
    // No reload and no tick happens in this loop; the line must follow the cells by itself. The
    // lists still hold the dub's text and the English one from the reload above. Type 2 blanks the
    // line even in dual mode, and with dubbed audio the type 1 row still shows the dub.
    for (const Shown &s : QList<Shown>{{0, 1, 1, "English"},
                                       {0, 1, 0, "دوبله"},
                                       {0, 0, 1, "دوبله"},
                                       {1, 1, 2, ""},
                                       {0, 1, 2, ""},
                                       {1, 1, 1, "دوبله\nEnglish"}}) {
        setCells(s.dual, s.audio, s.type);
        EXPECT_EQ(captions.line(), s.line) << s.dual << s.audio << s.type;
    }
    // Row by row the line goes from both texts to English, to the dub, to empty and back to both,
    // which makes four changes. It is a lower bound because setCells() may cause further changes
    // between its three writes.
    EXPECT_GE(changes.count(), 4) << "a cell change that changes the line is announced";

    // With no Persian address the dual line must be the English text alone, without a leading line
    // break.
    captions.setSources({server.url("/en.vtt"), QString(), QString()});
    setCells(1, 1, 0);
    testsupport::await(captions.reload());
    captions.tick();
    EXPECT_EQ(captions.line(), QStringLiteral("English")) << "no empty Persian line above";
}

// Loads whose answers the test releases in the order it chooses.
class StaleLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        captions.setPositionSource([] { return qint64(2000); });
        captions.setSources({held.url("/en.vtt"), held.url("/fa.vtt"), held.url("/dub.vtt")});
    }
    // Call this after starting a load and before the next step: it proves that the request has
    // reached the server, which fixes the order of the loads and gives answer() something to
    // answer.
    bool waitForHeld(const QByteArray &target) {
        return testsupport::waitUntil([&] { return held.held().contains(target); });
    }

    HeldHttpServer held;
    PlayerPreferences preferences;
    CaptionController captions{preferences};
};

// The newer load is answered and finished first, then the older one gets a perfectly valid file.
// The older task must still run to its end without an error, but its cues have to be thrown away,
// or the viewer would read episode one's text over episode two.
TEST_F(StaleLoadTest, AnOlderEpisodeAnsweringLastDoesNotReplaceTheNewer) {
    captions.setSources({QString(), held.url("/episode1.vtt"), QString()});
    QCoro::Task<void> first = captions.reload();
    ASSERT_TRUE(waitForHeld("/episode1.vtt"));
    captions.setSources({QString(), held.url("/episode2.vtt"), QString()});
    QCoro::Task<void> second = captions.reload();
    ASSERT_TRUE(waitForHeld("/episode2.vtt"));

    ASSERT_TRUE(held.answer("/episode2.vtt", 200, vtt("قسمت دو")));
    testsupport::await(std::move(second));
    ASSERT_TRUE(held.answer("/episode1.vtt", 200, vtt("قسمت یک")));
    testsupport::await(std::move(first));

    ASSERT_EQ(captions.persianCues().size(), 1);
    EXPECT_EQ(captions.persianCues().first().text, QStringLiteral("قسمت دو"));
    captions.tick();
    EXPECT_EQ(captions.line(), QStringLiteral("قسمت دو"));
}

// The same race with unchanged addresses: only the type cell differs between the two reloads. The
// late Persian file would go into the other list, so checking the English text alone would miss
// it; the Persian list must be empty as well.
TEST_F(StaleLoadTest, AnOlderLanguageAnsweringLastIsDropped) {
    preferences.selectedSubtitleTypeProvider.set(0);
    QCoro::Task<void> persian = captions.reload();
    ASSERT_TRUE(waitForHeld("/fa.vtt"));
    preferences.selectedSubtitleTypeProvider.set(1);
    QCoro::Task<void> english = captions.reload();
    ASSERT_TRUE(waitForHeld("/en.vtt"));

    ASSERT_TRUE(held.answer("/en.vtt", 200, vtt("English")));
    testsupport::await(std::move(english));
    ASSERT_TRUE(held.answer("/fa.vtt", 200, vtt("فارسی")));
    testsupport::await(std::move(persian));

    EXPECT_TRUE(captions.persianCues().isEmpty());
    EXPECT_EQ(firstText(captions.englishCues()), QStringLiteral("English"));
    captions.tick();
    EXPECT_EQ(captions.line(), QStringLiteral("English"));
}

// A failed load normally empties the lists and stops the timer, so the failure path needs the same
// check for being out of date as the success path.
TEST_F(StaleLoadTest, AnOlderFailureDoesNotClearTheNewerCaptions) {
    QCoro::Task<void> old = captions.loadSingle(held.url("/fa.vtt"));
    ASSERT_TRUE(waitForHeld("/fa.vtt"));
    QCoro::Task<void> current = captions.loadSingle(held.url("/dub.vtt"));
    ASSERT_TRUE(waitForHeld("/dub.vtt"));
    ASSERT_TRUE(held.answer("/dub.vtt", 200, vtt("دوبله")));
    testsupport::await(std::move(current));
    ASSERT_TRUE(held.answer("/fa.vtt", 500, "server error"));
    testsupport::await(std::move(old));

    EXPECT_EQ(firstText(captions.persianCues()), QStringLiteral("دوبله"));
    EXPECT_TRUE(captions.ticking());
}

// A dual reload fetches its two files one after the other, so it can be overtaken between them. It
// must look again after the Persian answer and before it asks for the English file.
TEST_F(StaleLoadTest, ADualReloadOvertakenHalfWayStopsThere) {
    preferences.selectedSubtitleEnglishPersian.set(1);
    QCoro::Task<void> dual = captions.reload();
    ASSERT_TRUE(waitForHeld("/fa.vtt"));
    preferences.selectedSubtitleEnglishPersian.set(0);
    preferences.selectedAudioTypeProvider.set(0);
    QCoro::Task<void> dubbed = captions.reload();
    ASSERT_TRUE(waitForHeld("/dub.vtt"));
    ASSERT_TRUE(held.answer("/dub.vtt", 200, vtt("دوبله")));
    testsupport::await(std::move(dubbed));
    ASSERT_TRUE(held.answer("/fa.vtt", 200, vtt("فارسی")));
    // A reload that went on to request the English file would wait here for an answer the test
    // does not give.
    testsupport::await(std::move(dual));

    EXPECT_EQ(firstText(captions.persianCues()), QStringLiteral("دوبله"));
    EXPECT_TRUE(captions.englishCues().isEmpty());
    EXPECT_TRUE(held.held().isEmpty()) << "the overtaken reload never asked for its English file";
}

TEST_F(StaleLoadTest, ABodyCutShortOfItsLengthIsNotRead) {
    // Qt does not always report such a cut as an error; the loader counts.
    QCoro::Task<CaptionCues> load = CaptionLoader::load(held.url("/cut.vtt"));
    ASSERT_TRUE(waitForHeld("/cut.vtt"));
    // The body is 44 bytes long where the header promises 400, and those 44 bytes form a complete
    // cue. Only a comparison of the two lengths can tell that the file is cut.
    ASSERT_TRUE(held.answerRaw("/cut.vtt",
                               "HTTP/1.1 200 OK\r\nContent-Type: text/vtt\r\nContent-Length: 400\r\n"
                               "Connection: close\r\n\r\nWEBVTT\n\n00:01.000 --> 00:02.000\nhalf a file\n"));
    EXPECT_THROW(testsupport::await(std::move(load)), CaptionLoadError);
}

// Clearing counts as newer than a load already running: the answer that comes afterwards is valid,
// yet it must neither fill the list nor start the timer again.
TEST_F(StaleLoadTest, AClearDropsTheLoadsRunning) {
    QCoro::Task<void> load = captions.loadSingle(held.url("/fa.vtt"));
    ASSERT_TRUE(waitForHeld("/fa.vtt"));
    captions.clear();
    ASSERT_TRUE(held.answer("/fa.vtt", 200, vtt("فارسی")));
    testsupport::await(std::move(load));
    EXPECT_TRUE(captions.persianCues().isEmpty());
    EXPECT_FALSE(captions.ticking());
}

} // namespace
