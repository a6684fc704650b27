/*
 * Runs the libmpv engine and its video surface on real clips and compares what they report with
 * what is known about those clips. A test usually attaches a Recorder, opens a clip and waits with
 * waitUntil, because loading, seeking and drawing finish later through the event loop. Engine
 * state is read in two ways, through getters and through signals, and several tests check that
 * both agree. Much of the rest concerns lifetimes: engine and surface may be destroyed in either
 * order, during a load or from inside a signal. The last test covers the factory that pairs
 * engines with surfaces.
 */
#include "loopback_http_server.h"
#include "media/media_backend.h"
#include "media/mpv_engine.h"
#include "media/mpv_video_surface.h"
#include "media_clips.h"
#include "test_support.h"

#include <QFile>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Everything an engine said, for assertions after the fact.
struct Recorder {
    // Counters instead of flags, so that a signal sent twice shows up as 2.
    int fileLoaded = 0;
    int firstFrames = 0;
    // One entry for each endFile signal, with its reason and error text. An empty list means that
    // the file was never given up.
    QList<std::pair<MediaEndReason, QString>> ends;
    QList<bool> completed;
    QList<QList<AudioTrack>> trackLists;
    QList<qint64> buffered;
    // Tests may set this back during a run; the seek test does so to look at one jump at a time.
    qint64 highestPosition = 0;

    // Counts only what is sent after this point, so a Recorder is attached before open() wherever
    // the load itself is being checked.
    explicit Recorder(MediaEngine *engine) {
        QObject::connect(engine, &MediaEngine::fileLoaded, [this] { ++fileLoaded; });
        QObject::connect(engine, &MediaEngine::firstFrame, [this] { ++firstFrames; });
        QObject::connect(engine, &MediaEngine::endFile, [this](MediaEndReason r, const QString &e) {
            ends.append({r, e});
        });
        QObject::connect(engine, &MediaEngine::completedChanged, [this](bool c) { completed.append(c); });
        QObject::connect(engine, &MediaEngine::tracksChanged,
                         [this](const QList<AudioTrack> &t) { trackLists.append(t); });
        QObject::connect(engine, &MediaEngine::bufferedPositionChanged,
                         [this](qint64 b) { buffered.append(b); });
        QObject::connect(engine, &MediaEngine::positionChanged,
                         [this](qint64 p) { highestPosition = std::max(highestPosition, p); });
    }
};

// Leaves room for small rounding in decoding and scaling: (13, 13, 13) adds up to 39 and is black,
// (14, 14, 14) adds up to 42 and is not.
bool isBlack(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c) < 40;
}

// Gives the first track marked as selected, or nothing while no track is, which is normal until
// the file has loaded.
std::optional<AudioTrack> selectedAudio(const MediaEngine &engine) {
    for (const AudioTrack &t : engine.audioTracks())
        if (t.selected)
            return t;
    return std::nullopt;
}

// A video's own tracks have an empty externalUrl, so searching for a file's address finds only the
// track that was added from it.
std::optional<AudioTrack> trackFrom(const MediaEngine &engine, const QString &url) {
    for (const AudioTrack &t : engine.audioTracks())
        if (t.externalUrl == url)
            return t;
    return std::nullopt;
}

// A loopback port with nobody listening.
quint16 closedPort() {
    QTcpServer probe;
    // With no port named, the system picks a free one. Closing the socket leaves a number where a
    // connection is refused for as long as nobody else takes it.
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

class MediaEngineTest : public ::testing::Test {
protected:
    // The null output has to be chosen before the first engine exists, and the fixture makes its
    // engine as a member, before SetUp(). Making the clips here keeps ffmpeg's running time out of
    // the first test.
    static void SetUpTestSuite() {
        MpvEngine::setAudioOutput(QStringLiteral("null"));
        mediaClips();
    }

    void SetUp() override {
        // ok() covers the three clips made by ffmpeg, not the text file, so a missing ffmpeg is
        // named here instead of failing each test by timeout.
        ASSERT_TRUE(mediaClips().ok()) << "ffmpeg could not make the test clips";
        ASSERT_TRUE(engine->isValid());
    }

    void showSurface(QSize size = QSize(320, 240)) {
        // The surface gets a plain pointer to the engine and does not own it, so an engine has to
        // exist before this is called.
        surface = std::make_unique<MpvVideoSurface>(engine.get());
        surface->resize(size);
        surface->show();
    }

    // Opens the colourful clip and waits until it is loaded and paused.
    void openPaused(const QString &url = mediaClips().colourful) {
        // Pausing comes before the open, so the clip never starts to run and positions change only
        // through seeks.
        engine->pause();
        engine->open(url);
        ASSERT_TRUE(testsupport::waitUntil([&] { return engine->loaded(); }));
    }

    // googletest makes a new fixture object for each test, so each one starts with an engine that
    // has opened nothing.
    std::unique_ptr<MpvEngine> engine = std::make_unique<MpvEngine>();
    std::unique_ptr<MpvVideoSurface> surface; // declared last: goes first
};

TEST_F(MediaEngineTest, AnOpenedClipLoadsReportsItsLengthAndBufferAndPlays) {
    showSurface();
    Recorder seen(engine.get());
    engine->open(mediaClips().colourful);

    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->loaded(); }));
    EXPECT_EQ(seen.fileLoaded, 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->duration() > 0; }));
    // Times are in milliseconds: the clip lasts 30 s, with 300 ms allowed for the rounding of
    // frames and audio packets.
    EXPECT_NEAR(engine->duration(), 30000, 300);
    // The player waits for the first buffered-position report before it
    // seeks to the resume point; a local file must send one too.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !seen.buffered.isEmpty() && seen.buffered.last() > 0; }));
    EXPECT_EQ(engine->bufferedPosition(), seen.buffered.last());
    // Two frames' worth of time at the clip's 5 frames a second, enough to show that playback
    // moves by itself.
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->position() >= 400; })) << "the clock runs";
    EXPECT_TRUE(engine->playing());
    EXPECT_TRUE(seen.ends.isEmpty());
    EXPECT_FALSE(engine->completed());
}

TEST_F(MediaEngineTest, SeeksLandOnTheTargetAndANegativeTargetMeansTheStart) {
    // All three are in milliseconds. The expected value stands apart from the target because a
    // negative target is meant to end at 0.
    struct Case {
        qint64 from, to, expected;
    };
    const Case cases[] = {
        {0, 20000, 20000},
        {10000, -5000, 0}, // mpv alone would count this from the end (25 s)
        {20000, 7500, 7500},
        {12000, 0, 0},
    };
    openPaused();
    Recorder seen(engine.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("seek from %1 to %2").arg(c.from).arg(c.to).toStdString());
        engine->seek(c.from);
        ASSERT_TRUE(testsupport::waitUntil([&] { return std::abs(engine->position() - c.from) < 1000; }));
        // Starts the highest value afresh at the place just reached, so the jumps of earlier cases
        // do not count against this one.
        seen.highestPosition = engine->position();
        engine->seek(c.to);
        ASSERT_TRUE(testsupport::waitUntil([&] { return std::abs(engine->position() - c.expected) < 1000; }))
            << "position " << engine->position();
        // Catches a jump that passes through a wrong place before it settles. For 10000 to -5000
        // the limit is 11000, so a detour to 25000 would fail even if the clock ended at 0.
        EXPECT_LT(seen.highestPosition, std::max(c.from, c.expected) + 1000) << "never near the end";
        EXPECT_FALSE(engine->completed());
    }
}

TEST_F(MediaEngineTest, ASeekAskedBeforeTheFileIsLoadedIsCarriedOutOnLoad) {
    engine->pause();
    engine->open(mediaClips().colourful);
    engine->seek(15000);
    // Proves that the seek was asked too early to be carried out directly; otherwise the test
    // would check an ordinary seek.
    ASSERT_FALSE(engine->loaded());
    ASSERT_TRUE(testsupport::waitUntil([&] { return std::abs(engine->position() - 15000) < 1000; }))
        << "position " << engine->position();
}

TEST_F(MediaEngineTest, TheFirstFrameShowsTheColouredPictureAndIsReportedOnce) {
    showSurface(QSize(320, 240));
    // At once in software; with the OpenGL view's context on a display.
    ASSERT_TRUE(testsupport::waitUntil([&] { return surface->hasRenderContext(); }));
    // Attached once the render context is there but before the open, so the count covers the whole
    // life of this file.
    Recorder seen(engine.get());
    engine->open(mediaClips().colourful);
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->hasFirstFrame(); }));
    EXPECT_EQ(seen.firstFrames, 1);

    const QImage frame = surface->lastFrame();
    ASSERT_FALSE(frame.isNull());
    // The frame is in device pixels: with a pixel ratio of 2 the 320x240 surface gives 640x480.
    EXPECT_EQ(frame.size(), (QSizeF(320, 240) * surface->devicePixelRatioF()).toSize());
    int lit = 0;
    QSet<int> hues;
    // Samples a grid instead of every pixel. At 320x240 both steps are 20, which makes 12 rows of
    // 16 points, 192 in all, and more than 96 of them must be lit.
    for (int y = 0; y < frame.height(); y += frame.height() / 12) {
        for (int x = 0; x < frame.width(); x += frame.width() / 16) {
            const QColor c = frame.pixelColor(x, y);
            lit += !isBlack(c.rgb());
            // Pale or dark points have no dependable hue and are left out. The rest fall into
            // twelve sectors of 30 degrees: a hue of 10 gives 0, and 240 gives 8. Four different
            // sectors rule out a picture in a single tint.
            if (c.saturation() > 100 && c.value() > 80)
                hues.insert(c.hue() / 30);
        }
    }
    EXPECT_GT(lit, 12 * 16 / 2) << "most of the picture is lit";
    EXPECT_GE(hues.size(), 4) << "the test card's colours arrive";
    testsupport::saveShot(surface.get(), QStringLiteral("media-first-frame"));

    // Later frames are drawn, but the first one is announced once.
    const qint64 at = engine->position();
    // Another second of playback brings about five more frames at this clip's rate, so a signal
    // sent for each frame would be noticed.
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->position() > at + 1000; }));
    EXPECT_EQ(seen.firstFrames, 1);
}

TEST_F(MediaEngineTest, ASurfaceMadeAfterTheOpenStillGetsThePicture) {
    // As with the OpenGL view, whose render context comes with its first show.
    for (const bool afterLoad : {false, true}) {
        SCOPED_TRACE(afterLoad ? "surface after the load" : "surface while loading");
        engine = std::make_unique<MpvEngine>();
        Recorder seen(engine.get());
        engine->open(mediaClips().colourful);
        // Without this wait the surface comes while the load is still going on; with it, the file
        // is already open and has had nowhere to draw.
        if (afterLoad) {
            ASSERT_TRUE(testsupport::waitUntil([&] { return engine->loaded(); }));
        }
        showSurface();
        ASSERT_TRUE(testsupport::waitUntil([&] { return engine->hasFirstFrame(); }));
        EXPECT_FALSE(isBlack(surface->lastFrame().pixel(20, 120)));
        EXPECT_TRUE(seen.ends.isEmpty()) << "the file was not dropped for want of a picture";
        // The surface goes before the next pass replaces the engine it draws from.
        surface.reset();
    }
}

TEST_F(MediaEngineTest, ContainKeepsBarsBesideTheFourByThreePictureAndCoverFillsTheWidth) {
    // Twice as wide as the picture. Contain leaves 160 pixels of black on each side, so x = 40 and
    // x = 600 lie in the bars and x = 320 in the picture. Cover doubles the picture to 640x480 and
    // cuts 120 from the top and the bottom.
    showSurface(QSize(640, 240));
    openPaused();
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->hasFirstFrame(); }));
    const qreal dpr = surface->devicePixelRatioF();
    // Takes logical coordinates and scales them to the frame's device pixels. The frame is fetched
    // anew on each call, so the waits below see the latest drawing.
    const auto pixel = [&](int x, int y) { return surface->lastFrame().pixel(QPoint(x, y) * dpr); };
    // Contain: a 320x240 picture in the middle of 640x240, black on both sides.
    EXPECT_TRUE(isBlack(pixel(40, 120)));
    EXPECT_TRUE(isBlack(pixel(600, 120)));
    EXPECT_FALSE(isBlack(pixel(320, 60)));

    // Playback is paused, so no new video frame comes along to hide a missing redraw: the change
    // of fit has to repaint the picture by itself.
    MediaBackend::setFit(surface.get(), VideoFit::Cover);
    EXPECT_EQ(surface->fit(), VideoFit::Cover);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !isBlack(pixel(40, 120)) && !isBlack(pixel(600, 120)); }))
        << "covered: the picture reaches both edges";

    MediaBackend::setFit(surface.get(), VideoFit::Contain);
    ASSERT_TRUE(testsupport::waitUntil([&] { return isBlack(pixel(40, 120)) && isBlack(pixel(600, 120)); }));
}

TEST_F(MediaEngineTest, ASeparateAudioFileBecomesAnExternalTrackChosenAsAsked) {
    for (const bool select : {true, false}) {
        SCOPED_TRACE(select ? "select the external track" : "keep the video's own track");
        engine = std::make_unique<MpvEngine>();
        Recorder seen(engine.get());
        const QString dub = mediaClips().dub;
        engine->open(mediaClips().colourful, dub, select);

        ASSERT_TRUE(testsupport::waitUntil([&] {
            const auto current = selectedAudio(*engine);
            // Waits until the wanted track is the selected one. With select true the current track
            // must have an address; with select false it must have none, while the separate file
            // is still listed.
            return current && trackFrom(*engine, dub) && current->externalUrl.isEmpty() != select;
        })) << "tracks: "
            << engine->audioTracks().size();
        // Dereferenced without a check because the wait above has just found this track.
        const AudioTrack external = *trackFrom(*engine, dub);
        EXPECT_EQ(external.language, QStringLiteral("fa"))
            << "the file's \"per\" tag, as the player looks it up";
        EXPECT_EQ(external.selected, select);
        EXPECT_EQ(engine->audioTracks().size(), 2) << "one track of the video, one from the separate file";
        ASSERT_FALSE(seen.trackLists.isEmpty());
        // The list sent with the last signal and the one from the getter must be the same, so a
        // listener need not ask again.
        EXPECT_EQ(seen.trackLists.last(), engine->audioTracks());
    }
}

TEST_F(MediaEngineTest, AddedExternalAudioIsLabelledAndSelectedEvenWhenAskedBeforeTheLoad) {
    for (const bool beforeLoad : {true, false}) {
        SCOPED_TRACE(beforeLoad ? "asked right after open" : "asked after the load");
        engine = std::make_unique<MpvEngine>();
        const QString dub = mediaClips().dub;
        engine->open(mediaClips().colourful);
        if (!beforeLoad) {
            ASSERT_TRUE(testsupport::waitUntil([&] { return engine->loaded(); }));
        }
        // In the first pass this follows open() directly, so the engine has to remember the
        // request until there is a file to add the track to. Both passes must end in the same
        // state.
        engine->addExternalAudio(dub, QStringLiteral("Farsi"), QStringLiteral("fa"));

        ASSERT_TRUE(testsupport::waitUntil([&] {
            const auto t = trackFrom(*engine, dub);
            return t && t->selected;
        }));
        const AudioTrack added = *trackFrom(*engine, dub);
        EXPECT_EQ(added.title, QStringLiteral("Farsi"));
        EXPECT_EQ(added.language, QStringLiteral("fa"));
        // It is a track of this video, which stays the one file playing.
        EXPECT_NEAR(engine->duration(), 30000, 300);

        // And the video's own track can be chosen again by id.
        int own = -1;
        // The id is looked up instead of assumed; the -1 from before the loop stays if the video
        // has no track of its own.
        for (const AudioTrack &t : engine->audioTracks())
            if (t.externalUrl.isEmpty())
                own = t.id;
        ASSERT_GE(own, 0);
        engine->setAudioTrack(own);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            const auto current = selectedAudio(*engine);
            return current && current->id == own && current->externalUrl.isEmpty();
        }));
    }
}

TEST_F(MediaEngineTest, AnUnreadableAddressEndsWithAnErrorAndNoPicture) {
    // Four ways to fail: a file that does not exist, one that is no media, a connection that is
    // refused, and a protocol the engine does not accept. All have to end in the same kind of
    // report.
    const QString cases[] = {
        testsupport::scratchDir() + "/no-such-file.mp4", mediaClips().notMedia,
        QStringLiteral("http://127.0.0.1:%1/clip.mp4").arg(closedPort()),
        QStringLiteral("ftp://127.0.0.1/clip.mp4"), // not among the accepted protocols
    };
    for (const QString &url : cases) {
        SCOPED_TRACE(url.toStdString());
        engine = std::make_unique<MpvEngine>();
        showSurface();
        Recorder seen(engine.get());
        engine->open(url);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !seen.ends.isEmpty(); }));
        EXPECT_EQ(seen.ends.first().first, MediaEndReason::Error);
        EXPECT_FALSE(seen.ends.first().second.isEmpty()) << "a text for the diagnostic log";
        // Gives signals that are still queued a chance to arrive, so the zeros below do not merely
        // mean that it was too early.
        QCoreApplication::processEvents();
        EXPECT_EQ(seen.fileLoaded, 0);
        EXPECT_EQ(seen.firstFrames, 0);
        EXPECT_FALSE(engine->hasFirstFrame());
        EXPECT_FALSE(engine->loaded());
        const QImage shown = surface->lastFrame();
        // Either answer will do: no frame was drawn at all, or the one that was drawn is black.
        EXPECT_TRUE(shown.isNull() || isBlack(shown.pixel(shown.rect().center()))) << "no picture";
        surface.reset();
    }
}

TEST_F(MediaEngineTest, TheAcceptedProtocolsLimitWhatIsOpenedOverTheNetwork) {
    QFile file(mediaClips().colourful);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    LoopbackHttpServer server([&](const LoopbackHttpServer::Request &) {
        LoopbackHttpServer::Response r;
        // The handler gives the same complete clip to any request. It refers to the bytes without
        // copying them when it is set up, so they are declared before the server and outlive it.
        r.body = bytes;
        r.contentType = "video/mp4";
        return r;
    });
    struct Case {
        const char *name;
        QStringList protocols;
        bool plays;
    };
    // One address is opened with three lists, so the list alone decides the outcome. The second
    // shows that naming http is not enough, because http runs over tcp and that has to be accepted
    // too.
    const Case cases[] = {
        {"the default list", MediaEngineConfig().protocols, true},
        {"http without tcp beneath it (FFmpeg's whitelist)", {"file", "http"}, false},
        {"local files only", {"file"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MediaEngineConfig config;
        config.protocols = c.protocols;
        engine = std::make_unique<MpvEngine>(config);
        Recorder seen(engine.get());
        engine->open(server.url(QStringLiteral("/clip.mp4")));
        // Stops at either outcome, so a case that is meant to fail does not have to run into the
        // time limit.
        ASSERT_TRUE(testsupport::waitUntil([&] { return engine->loaded() || !seen.ends.isEmpty(); }));
        EXPECT_EQ(engine->loaded(), c.plays);
        if (!c.plays) {
            ASSERT_FALSE(seen.ends.isEmpty());
            EXPECT_EQ(seen.ends.first().first, MediaEndReason::Error);
        }
    }
}

TEST_F(MediaEngineTest, TheEndOfAShortClipIsReportedAsCompleted) {
    Recorder seen(engine.get());
    engine->open(mediaClips().shortClip);
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->completed(); }));
    // Exactly one change, to true: nothing is announced at the start, and the end is not announced
    // twice.
    EXPECT_EQ(seen.completed, QList<bool>{true});
    EXPECT_NEAR(engine->position(), engine->duration(), 500);
    EXPECT_FALSE(engine->playing()) << "kept open at the end, not playing";
    EXPECT_TRUE(engine->loaded());
    EXPECT_TRUE(seen.ends.isEmpty()) << "the file stays open";

    // A new open starts from a clean state.
    engine->open(mediaClips().colourful);
    // Read directly after open(), with no wait: the old state must be cleared by the call itself,
    // along with a signal that says false.
    EXPECT_FALSE(engine->completed());
    EXPECT_EQ(seen.completed, (QList<bool>{true, false}));
    // The length tells the two clips apart. The first lasts 2 s, so more than 20000 ms can only
    // belong to the new one.
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->loaded() && engine->duration() > 20000; }));
    EXPECT_FALSE(engine->completed());
}

TEST_F(MediaEngineTest, DisposingTheEngineWhileALoadRunsIsSafeAndBlanksTheSurface) {
    // A server that takes the request and never answers.
    qint64 requestBytes = 0;
    // Accepts connections and reads what is sent but writes nothing back, which keeps the load
    // open for as long as the test needs.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        // One newConnection signal may stand for several waiting sockets, so they are taken until
        // nextPendingConnection() returns null.
        while (QTcpSocket *socket = silent.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [&requestBytes, socket] { requestBytes += socket->readAll().size(); });
    });
    const QString silentUrl = QStringLiteral("http://127.0.0.1:%1/slow.mp4").arg(silent.serverPort());
    struct Case {
        const char *name;
        QString url;
        bool waitForRequest;
    };
    const Case cases[] = {
        {"a server that never answers", silentUrl, true},
        {"a local file, right after open", mediaClips().colourful, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        engine = std::make_unique<MpvEngine>();
        showSurface();
        engine->open(c.url);
        if (c.waitForRequest) {
            // Once request bytes have arrived, the engine is in the middle of its network read.
            // The local file gets no such wait, so there the engine is destroyed right after being
            // asked to open.
            ASSERT_TRUE(testsupport::waitUntil([&] { return requestBytes > 0; }));
        }
        EXPECT_FALSE(engine->loaded());

        // The surface is still alive and shown. It has to let go of the engine and its render
        // context, and then paint black instead of a stale picture.
        engine.reset();
        EXPECT_EQ(surface->engine(), nullptr);
        EXPECT_FALSE(surface->hasRenderContext());
        const QImage shown = surface->grab().toImage();
        EXPECT_TRUE(isBlack(shown.pixel(shown.rect().center())));
        surface.reset();
    }
}

TEST_F(MediaEngineTest, AnEngineOutlivesItsSurfaceAndASurfaceOutlivesItsEngine) {
    // Surface first: the picture goes, playback goes on.
    showSurface();
    Recorder seen(engine.get());
    engine->open(mediaClips().colourful);
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->hasFirstFrame(); }));
    // Destroyed in the middle of playback. The clock must still advance by a second afterwards, so
    // the engine cannot depend on a surface to keep going.
    surface.reset();
    const qint64 at = engine->position();
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->position() > at + 1000; }));
    EXPECT_TRUE(seen.ends.isEmpty()) << "the file plays on without its picture";
    EXPECT_TRUE(engine->loaded());

    // Engine first, after frames were drawn: the surface turns black.
    engine = std::make_unique<MpvEngine>();
    showSurface();
    engine->open(mediaClips().colourful);
    ASSERT_TRUE(testsupport::waitUntil([&] { return engine->hasFirstFrame(); }));
    // Makes sure that this point shows the picture first; without it, the black found after the
    // reset would prove nothing.
    ASSERT_FALSE(isBlack(surface->grab().toImage().pixel(160, 60)));
    engine.reset();
    EXPECT_TRUE(surface->lastFrame().isNull());
    const QImage shown = surface->grab().toImage();
    EXPECT_TRUE(isBlack(shown.pixel(160, 60)));
    EXPECT_TRUE(isBlack(shown.pixel(shown.rect().center())));
}

TEST_F(MediaEngineTest, AnEngineDisposedByASlotOfItsOwnSignalStopsQuietly) {
    // The player replaces its engine when an episode completes; a slot that
    // does it at once must not leave the engine running on freed memory.
    struct Case {
        const char *name;
        QString url;
        // The signals have different arguments, so each case brings its own way to connect. A slot
        // without arguments fits them all, as Qt lets a slot take fewer than the signal sends.
        std::function<void(MediaEngine *, std::function<void()>)> connect;
    };
    // Each clip is the one that brings its signal about: the short one reaches its end quickly,
    // and the text file ends with an error.
    const Case cases[] = {
        {"fileLoaded", mediaClips().colourful,
         [](MediaEngine *e, std::function<void()> f) { QObject::connect(e, &MediaEngine::fileLoaded, f); }},
        {"firstFrame", mediaClips().colourful,
         [](MediaEngine *e, std::function<void()> f) { QObject::connect(e, &MediaEngine::firstFrame, f); }},
        {"completedChanged", mediaClips().shortClip,
         [](MediaEngine *e, std::function<void()> f) {
             QObject::connect(e, &MediaEngine::completedChanged, f);
         }},
        {"endFile", mediaClips().notMedia,
         [](MediaEngine *e, std::function<void()> f) { QObject::connect(e, &MediaEngine::endFile, f); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        engine = std::make_unique<MpvEngine>();
        showSurface();
        // The slot destroys the sender while its signal is still being delivered, so the engine
        // must not touch its own members once the emission returns.
        c.connect(engine.get(), [this] { engine.reset(); });
        engine->open(c.url);
        // The pointer is empty only after the slot has run, so this waits for the signal and the
        // disposal together.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !engine; }));
        EXPECT_EQ(surface->engine(), nullptr);
        // Whatever mpv had queued for the engine or the surface arrives now.
        QCoreApplication::processEvents();
        EXPECT_FALSE(surface->hasRenderContext());
        surface.reset();
    }
}

TEST_F(MediaEngineTest, VolumeIsKeptWithinZeroToAHundred) {
    openPaused();
    // Pairs of the value asked for and the value kept: 40 passes unchanged, -3 is raised to 0 and
    // 150 is lowered to 100.
    const std::pair<int, int> cases[] = {{40, 40}, {-3, 0}, {150, 100}};
    for (const auto &[asked, expected] : cases) {
        engine->setVolume(asked);
        EXPECT_EQ(engine->volume(), expected) << asked;
    }
    // mpv itself would go up to 130; once a later command has come back, its
    // report still says 100.
    engine->seek(5000);
    // The seek serves as a marker: when its effect is visible, mpv has worked through the commands
    // sent after the last volume change, and its own report has had time to come back.
    ASSERT_TRUE(testsupport::waitUntil([&] { return std::abs(engine->position() - 5000) < 1000; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(engine->volume(), 100);
}

// A scripted engine, as the player's tests use.
class SilentEngine : public MediaEngine {
public:
    // Nothing here acts or sends a signal, and the getters give fixed values. What matters to the
    // test below is only that this is a MediaEngine that is not an MpvEngine.
    void open(const QString &, const QString &, bool, qint64) override {}
    void play() override {}
    void pause() override {}
    void seek(qint64) override {}
    void setRate(double) override {}
    void setVolume(int) override {}
    void setAudioTrack(int) override {}
    void addExternalAudio(const QString &, const QString &, const QString &) override {}
    qint64 position() const override { return 0; }
    qint64 duration() const override { return 0; }
    qint64 bufferedPosition() const override { return 0; }
    bool playing() const override { return false; }
    bool buffering() const override { return false; }
    bool completed() const override { return false; }
    int volume() const override { return 100; }
    QList<AudioTrack> audioTracks() const override { return {}; }
    bool loaded() const override { return false; }
    bool hasFirstFrame() const override { return false; }
};

TEST(MediaBackendTest, TheFactoryMakesLibmpvEnginesWithTheirPictureAndOtherEnginesGetABlackSurface) {
    // This test does not use the fixture, so it has to choose the null output itself before an
    // engine is made.
    MpvEngine::setAudioOutput(QStringLiteral("null"));
    MediaEngineConfig config;
    config.windowTitle = QStringLiteral("فیلم");
    std::unique_ptr<MediaEngine> real = MediaBackend::engineFactory()(config);
    ASSERT_NE(qobject_cast<MpvEngine *>(real.get()), nullptr);
    // The static cast is sound because the ASSERT above has just confirmed the type.
    EXPECT_TRUE(static_cast<MpvEngine *>(real.get())->isValid());

    // Created without a parent, so the unique_ptr is the only owner and no widget tree deletes the
    // surface a second time.
    std::unique_ptr<QWidget> picture(MediaBackend::createSurface(real.get(), nullptr));
    auto *mpvSurface = qobject_cast<MpvVideoSurface *>(picture.get());
    ASSERT_NE(mpvSurface, nullptr);
    EXPECT_EQ(mpvSurface->engine(), real.get());
    picture->resize(160, 90);
    picture->show();
    EXPECT_TRUE(testsupport::waitUntil([&] { return mpvSurface->hasRenderContext(); }));

    SilentEngine scripted;
    // The scripted engine is declared first and so outlives the widget made for it.
    std::unique_ptr<QWidget> blank(MediaBackend::createSurface(&scripted, nullptr));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(qobject_cast<MpvVideoSurface *>(blank.get()), nullptr);
    MediaBackend::setFit(blank.get(), VideoFit::Cover); // no effect, no harm
    blank->resize(64, 48);
    const QImage shown = blank->grab().toImage();
    EXPECT_TRUE(isBlack(shown.pixel(32, 24)));
    // Even without an engine the caller gets a widget, so it need not handle a missing surface.
    std::unique_ptr<QWidget> none(MediaBackend::createSurface(nullptr, nullptr));
    EXPECT_NE(none, nullptr);

    // The same order as in the fixture: the surface goes before the engine it points to.
    picture.reset();
    real.reset();
}

} // namespace
