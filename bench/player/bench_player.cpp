// Time to the first drawn video frame.
//
// 1. "first frame": create an MpvEngine with its software surface, open a
//    clip and wait for firstFrame(), against a bare libmpv client (mpv_create,
//    the same options, a software render context, loadfile, render the first
//    new frame into memory) on the same file. Goal: at most 1.2 times.
// 2. "engine swap": what a quality change does: dispose a playing engine and
//    its surface, create new ones and open the same file, to the next frame;
//    against a first open of this run. Goal: at most 1.2 times.
//
// Runs alternate between the contenders and each figure is the median of
// TARNIX_BENCH_RUNS runs (default 15); the best run is printed beside it.
// Usage: bench_player [clip] (default: a 480p clip made with ffmpeg)

#include "bench_report.h"
#include "media/mpv_engine.h"
#include "media/mpv_video_surface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mutex>
#include <vector>

namespace {

// One size serves the generated clip, our surface and the bare client's render target, so with the
// default clip neither contender has to scale. The timeout applies to each wait separately, not to
// a whole run.
constexpr int kWidth = 854;
constexpr int kHeight = 480;
constexpr int kTimeoutMs = 20000;

// Works on a copy, so the caller's list stays in run order. The default 15 runs give index 7, the
// true middle; an even count gives the upper middle value.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs the event loop until the condition holds. The condition is tested first and the clock after
// each failed test, so a result that is already there costs no event pass. False means the timeout
// passed.
bool waitFor(const std::function<bool()> &done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > kTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Owns one engine and the surface built on it. The same object can be started again after
// dispose(), which is how the swap is measured.
struct Player {
    std::unique_ptr<MpvEngine> engine;
    std::unique_ptr<MpvVideoSurface> surface;

    // The engine comes first because the surface is constructed with a pointer to it, and the clip
    // is opened last, when the surface is already sized and shown.
    void start(const QString &clip) {
        engine = std::make_unique<MpvEngine>(MediaEngineConfig{});
        surface = std::make_unique<MpvVideoSurface>(engine.get());
        surface->resize(kWidth, kHeight);
        surface->show();
        engine->open(clip);
    }
    bool waitFirstFrame() {
        return waitFor([this] { return engine->hasFirstFrame(); });
    }
    void dispose() {
        engine.reset();
        surface.reset();
    }
};

// Ours: engine + surface + open -> firstFrame.
double oursFirstFrame(const QString &clip) {
    // The clock starts before the engine exists, so its creation is part of the figure; it is read
    // before dispose(), so teardown is not. A result of -1 means that no frame came in time, and
    // the player's pointers then clean up on return.
    QElapsedTimer t;
    t.start();
    Player p;
    p.start(clip);
    if (!p.waitFirstFrame())
        return -1;
    const double ms = t.nsecsElapsed() / 1e6;
    p.dispose();
    return ms;
}

// A quality change: the playing engine goes, a new one opens the same file.
double oursSwap(const QString &clip) {
    Player p;
    p.start(clip);
    // The old engine has to be really playing, not just showing its first picture, so its position
    // must reach 500 before the swap begins.
    if (!p.waitFirstFrame() || !waitFor([&] { return p.engine->position() >= 500; }))
        return -1;
    // Unlike the first-open figure, this one includes the teardown of the old engine and surface,
    // since a user waits for that as well. The new engine opens the clip with the same plain
    // start() and does not seek to the old position.
    QElapsedTimer t;
    t.start();
    p.dispose();
    p.start(clip);
    if (!p.waitFirstFrame())
        return -1;
    const double ms = t.nsecsElapsed() / 1e6;
    p.dispose();
    return ms;
}

// The baseline: a bare libmpv client with the engine's options.
struct BareWake {
    std::mutex lock;
    std::condition_variable cv;
    // Stays set until the render loop clears it, so a wake that comes before the loop starts
    // waiting is not lost. It is read and written under the lock.
    bool pending = false;
};

// Goes through the client's whole life in one call: create, configure, initialize, attach a
// software renderer, load, and render until a new video frame has been drawn. The time runs from
// before mpv_create to the end of that render; -1 stands for a failed setup or a timeout.
double bareFirstFrame(const QString &clip) {
    QElapsedTimer t;
    t.start();
    mpv_handle *h = mpv_create();
    if (!h)
        return -1;
    // The options MpvEngine sets, apart from switching video off until a
    // render context exists (this client makes one before loading).
    const char *options[][2] = {
        {"vo", "libmpv"},
        {"ao", "null"},
        {"title", ""},
        {"demuxer-max-bytes", "33554432"},
        {"hwdec", "no"},
        {"keep-open", "yes"},
        {"idle", "yes"},
        {"video-timing-offset", "0"},
        {"osd-level", "0"},
        {"osd-bar", "no"},
        {"sid", "no"},
        {"sub-auto", "no"},
        {"audio-file-auto", "no"},
        {"ytdl", "no"},
        {"load-scripts", "no"},
        {"osc", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"scale", "bilinear"},
        {"dscale", "bilinear"},
        {"cscale", "bilinear"},
        {"sws-fast", "yes"},
    };
    // Options are set between creating and initializing the handle, because some of them take
    // effect only if they are there when mpv starts.
    for (const auto &o : options)
        mpv_set_option_string(h, o[0], o[1]);
    // Builds a map with a single entry for the two libavformat option lists below. The count in
    // the list has to match the lengths of both arrays. The casts are there because the node type
    // has non-const strings.
    char *keys[] = {const_cast<char *>("protocol_whitelist")};
    mpv_node values[1];
    values[0].format = MPV_FORMAT_STRING;
    values[0].u.string = const_cast<char *>("udp,rtp,tcp,tls,data,file,http,https,crypto");
    mpv_node_list list{1, values, keys};
    mpv_node map;
    map.format = MPV_FORMAT_NODE_MAP;
    map.u.list = &list;
    mpv_set_option(h, "stream-lavf-o", MPV_FORMAT_NODE, &map);
    mpv_set_option(h, "demuxer-lavf-o", MPV_FORMAT_NODE, &map);
    mpv_request_log_messages(h, "error");
    if (mpv_initialize(h) < 0) {
        mpv_terminate_destroy(h);
        return -1;
    }
    mpv_render_context *rc = nullptr;
    mpv_render_param create[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    // With the libmpv video output the render context has to exist before a file is loaded, or the
    // video has nothing to draw to.
    if (mpv_render_context_create(&rc, h, create) < 0) {
        mpv_terminate_destroy(h);
        return -1;
    }
    // The callback keeps a pointer to this local object, so the render context has to be freed
    // before the function returns.
    BareWake wake;
    mpv_render_context_set_update_callback(
        rc,
        [](void *ctx) {
            // mpv may call this from one of its own threads and forbids calls to its API from
            // here, so it just raises the flag and wakes the loop, which does the rendering.
            auto *w = static_cast<BareWake *>(ctx);
            std::lock_guard<std::mutex> g(w->lock);
            w->pending = true;
            w->cv.notify_one();
        },
        &wake);
    const QByteArray path = clip.toUtf8();
    const char *load[] = {"loadfile", path.constData(), nullptr};
    mpv_command_async(h, 0, load);

    // The format rgb0 takes four bytes a pixel, so a row is 854 * 4 = 3416 bytes and 480 rows are
    // 1639680.
    const size_t stride = size_t(kWidth) * 4;
    std::vector<unsigned char> pixels(stride * kHeight + 64);
    double ms = -1;
    while (t.elapsed() < kTimeoutMs) {
        {
            // The 50 ms limit lets the loop check its timeout even if no wake comes. The inner
            // block releases the lock before mpv is called again, so a callback doesn't have to
            // wait for a render to finish.
            std::unique_lock<std::mutex> g(wake.lock);
            wake.cv.wait_for(g, std::chrono::milliseconds(50), [&] { return wake.pending; });
            wake.pending = false;
        }
        // Empties the event queue without waiting. The events themselves are not looked at, so a
        // file that fails to load shows up as a timeout.
        while (mpv_wait_event(h, 0)->event_id != MPV_EVENT_NONE) {
        }
        // mpv expects this call after a wake, and its flags tell whether there is something to
        // draw. A wait that merely ran out passes through here too and goes round again.
        if (!(mpv_render_context_update(rc) & MPV_RENDER_UPDATE_FRAME))
            continue;
        // The information describes the frame that the next render will draw, so it has to be
        // fetched before rendering.
        mpv_render_frame_info info{};
        mpv_render_context_get_info(rc, {MPV_RENDER_PARAM_NEXT_FRAME_INFO, &info});
        int size[2] = {kWidth, kHeight};
        size_t bytes = stride;
        // Zero makes the render return without waiting for the frame's display time, which would
        // otherwise be added to the measurement.
        int block = 0;
        mpv_render_param render[] = {
            {MPV_RENDER_PARAM_SW_SIZE, size},
            {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("rgb0")},
            {MPV_RENDER_PARAM_SW_STRIDE, &bytes},
            {MPV_RENDER_PARAM_SW_POINTER, pixels.data()},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(rc, render);
        // mpv can also ask for a draw with no video frame or for a repeat of an old one. Those are
        // rendered but don't stop the clock.
        if ((info.flags & MPV_RENDER_FRAME_INFO_PRESENT) && !(info.flags & MPV_RENDER_FRAME_INFO_REDRAW)) {
            ms = t.nsecsElapsed() / 1e6;
            break;
        }
    }
    // The render context has to be freed before the handle it was created from is destroyed.
    mpv_render_context_free(rc);
    mpv_terminate_destroy(h);
    return ms;
}

bool makeClip(const QString &path) {
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString options = QStringLiteral("-hide_banner -loglevel error -y "
                                           "-f lavfi -i testsrc2=size=%1x%2:rate=24:duration=10 "
                                           "-f lavfi -i sine=frequency=440:duration=10 "
                                           "-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -b:a 64k "
                                           "-shortest -movflags +faststart")
                                .arg(kWidth)
                                .arg(kHeight);
    // The options are split at spaces, so none of them may contain one; the path is added as its
    // own argument and may. If ffmpeg can't be started, the wait fails and the result is false.
    ffmpeg.start(QStringLiteral("ffmpeg"), options.split(' ') << path);
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // libmpv needs the C locale for numbers, and on Unix the QApplication constructor sets the
    // locale from the environment, so this has to come after it.
    std::setlocale(LC_NUMERIC, "C");
    MpvEngine::setAudioOutput(QStringLiteral("null"));

    // Lives until the end of main, so a generated clip stays on disk for the runs and is removed
    // afterwards.
    QTemporaryDir dir;
    QString clip = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("clip-480.mp4"));
    if (argc <= 1 && !makeClip(clip)) {
        std::fprintf(stderr, "ffmpeg could not make the clip\n");
        return 1;
    }
    // An unset, unreadable, zero or negative value gives 15, so there is at least one run and the
    // lists read below are not empty.
    const int runs = qEnvironmentVariableIntValue("TARNIX_BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("TARNIX_BENCH_RUNS")
                         : 15;

    // Warm-up: file cache, fontconfig and codec tables are loaded once per process.
    if (oursFirstFrame(clip) < 0 || bareFirstFrame(clip) < 0) {
        std::fprintf(stderr, "no first frame within %d ms\n", kTimeoutMs);
        return 1;
    }
    std::vector<double> ours, bare, firstOpens, swaps;
    for (int i = 0; i < runs; ++i) {
        const double o = oursFirstFrame(clip);
        const double b = bareFirstFrame(clip);
        const double s = oursSwap(clip);
        // One failed measurement ends the program, so a -1 can't slip into the medians as a very
        // fast run.
        if (o < 0 || b < 0 || s < 0) {
            std::fprintf(stderr, "run %d: no first frame within %d ms\n", i, kTimeoutMs);
            return 1;
        }
        ours.push_back(o);
        bare.push_back(b);
        swaps.push_back(s);
    }
    const double oursMs = median(ours);
    const double bareMs = median(bare);
    const double swapMs = median(swaps);
    const auto best = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("clip %s, %d runs each, medians (best run in brackets)\n", qPrintable(clip), runs);
    std::printf(
        "first frame: engine + software surface %.1f ms (%.1f), bare libmpv client %.1f ms (%.1f): %.2f×\n",
        oursMs, best(ours), bareMs, best(bare), oursMs / bareMs);
    std::printf(
        "engine swap (dispose a playing engine, open again) %.1f ms (%.1f) against a first open %.1f ms: "
        "%.2f×\n",
        swapMs, best(swaps), oursMs, swapMs / oursMs);
    bench::reportFigure("player: first frame, engine+surface vs bare libmpv", oursMs, bareMs, "ms",
                        bench::Goal::ratioAtMost(1.2));
    // The swap is held against our own first open, not the bare client: with a first open of 50 ms
    // it may take 60 ms.
    bench::reportFigure("player: engine swap to next frame vs first open", swapMs, oursMs, "ms",
                        bench::Goal::ratioAtMost(1.2));
    return 0;
}
