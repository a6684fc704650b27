// Prints, each with its ratio against a baseline measured in this run:
//  1. time until every visible poster of a 200-tile grid is shown (posters
//     from a loopback server) and until all 200 were shown while scrolling,
//     against 200 plain full decodes of the same poster;
//  2. resident memory of the loaded grid against an empty window's, and the
//     goal 3 x empty window + decoded visible images;
//  3. the paint of a scroll frame (one wheel notch, drawn) of a
//     1000-tile grid against an empty window's frame; goal 16.7 ms (60 Hz).
#include "bench_report.h"
#include "loopback_http_server.h"
#include "ui/controls/image_loader.h"
#include "ui/controls/items_list_widget.h"
#include "ui/controls/movie_item_widget.h"
#include "ui/controls/network_image.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds the one JPEG that is both the body of the server's replies and the input of the plain
// decodes, so the grid and its baseline decode the same bytes. The size is fixed at 600x900.
QByteArray posterJpeg() {
    QImage image(600, 900, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 600, 900);
    g.setColorAt(0, QColor(20, 40, 90));
    g.setColorAt(1, QColor(200, 80, 120));
    p.fillRect(image.rect(), g);
    // The squares are 40 wide, so the moduli 560 and 860 (600 - 40 and 900 - 40) keep each one
    // inside the image. For i = 39, x is 1443 % 560 = 323 and y is 2067 % 860 = 347.
    for (int i = 0; i < 40; ++i)
        p.fillRect(QRect((i * 37) % 560, (i * 53) % 860, 40, 40), QColor::fromHsv((i * 29) % 360, 200, 220));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// Reads one number from the kernel's status table for this process. The field has to include its
// colon: for "VmRSS:" a line "VmRSS:  51234 kB" is cut after the colon, trimmed and split at the
// space, giving 51234. The result is 0 if the file can't be opened or no line starts with the
// field.
long statusKb(const char *field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return 0;
}

// Polls the condition while running this thread's event loop, which the loopback server also needs
// in order to answer. The condition is tested before any event is handled, so one that already
// holds returns at once; false means the timeout passed.
template <typename Pred> bool spinUntil(Pred pred, int timeoutMs = 60000) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Takes a copy, so the caller's samples keep their order. An even count gives the upper of the two
// middle values: 60 samples give index 30. No samples give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A shown window with a scrollable list of movie tiles, shared by the loading and the scrolling
// measurements. Both need the event loop to run after construction before posters can arrive.
struct Grid {
    QWidget window;
    ItemsListWidget *list = nullptr;
    QScrollArea *area = nullptr;

    Grid(int count, const LoopbackHttpServer &server, const QString &prefix) {
        window.setLayoutDirection(Qt::RightToLeft);
        window.resize(1366, 768);
        // The builder copies the prefix but holds the server by reference, so the server has to
        // outlive the grid. Tile 5 of grid "a" asks for /a/5.jpg; no address repeats within a grid
        // or between the two grids, although the reply is the same picture.
        list = new ItemsListWidget(count, [&server, prefix](int i) {
            MovieTileData s;
            s.id = QString::number(i);
            s.type = QStringLiteral("movie");
            s.release = QStringLiteral("1922");
            s.titleEn = QStringLiteral("Title %1").arg(i);
            s.imdbRate = QStringLiteral("7.8");
            s.onlinePlay = s.sub = true;
            s.poster = server.url(QStringLiteral("/%1/%2.jpg").arg(prefix).arg(i));
            return buildMovieItem(s);
        });
        area = list->wrapInScrollArea(&window);
        area->setGeometry(window.rect());
        window.show();
    }

    // The cast is unchecked and relies on the builder above making the cells with buildMovieItem.
    // The index has to lie within the count given to the constructor.
    NetworkImage *poster(int i) const { return static_cast<MovieItemWidget *>(list->cell(i))->poster(); }

    QList<int> visible() const {
        QList<int> out;
        // The view is expressed in the list's own coordinates, with the scroll value as its top
        // edge. At value 800 and a viewport 768 high it covers rows 800 to 1567, and a tile that
        // only partly overlaps it counts as visible.
        const QRect view(0, area->verticalScrollBar()->value(), area->viewport()->width(),
                         area->viewport()->height());
        for (int i = 0; i < list->count(); ++i)
            if (list->cellGeometry(i).intersects(view))
                out << i;
        return out;
    }

    // A failed poster counts as settled, so one bad load doesn't hold up the wait until its
    // timeout. An empty list of visible tiles also gives true.
    bool visibleShown() const {
        const QList<int> v = visible();
        return std::all_of(v.begin(), v.end(),
                           [this](int i) { return poster(i)->isLoaded() || poster(i)->hasFailed(); });
    }
};

} // namespace

int main(int argc, char **argv) {
    // The platform and the cache directory have to be in the environment before the application
    // object and the image loading use them. The temporary directory is declared before the
    // application, so it is removed after the application is gone.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tarnix-bench"));

    const QByteArray jpeg = posterJpeg();
    LoopbackHttpServer server([&jpeg](const LoopbackHttpServer::Request &) {
        LoopbackHttpServer::Response r;
        r.body = jpeg;
        r.contentType = "image/jpeg";
        r.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
        return r;
    });

    // Baseline memory: an empty window, shown and painted.
    long emptyKb = 0;
    {
        QWidget empty;
        empty.resize(1366, 768);
        empty.show();
        spinUntil([&] { return empty.isVisible(); });
        // Repeated paints with events handled between them bring in the memory a drawn window
        // needs, and the reading is taken while the window still exists.
        for (int i = 0; i < 5; ++i) {
            empty.repaint();
            QApplication::processEvents();
        }
        emptyKb = statusKb("VmRSS:");
    }

    // Baseline time: 200 plain full decodes of the poster.
    QElapsedTimer timer;
    timer.start();
    // Summing the widths gives the decodes a result that is used: the exit code depends on it.
    // With 200 good decodes the sum is 200 x 600 = 120000.
    qint64 sink = 0;
    for (int i = 0; i < 200; ++i) {
        QImage image;
        image.loadFromData(jpeg, "JPEG");
        sink += image.width();
    }
    const double decodeMs = timer.nsecsElapsed() / 1e6;

    // 1. 200 posters into a grid.
    double visibleMs = 0, allMs = 0;
    long loadedKb = 0;
    qint64 decodedVisibleBytes = 0;
    int visibleCount = 0;
    {
        // The clock starts before the grid is built, so creating and showing the tiles counts
        // towards both the visible and the complete time.
        timer.restart();
        Grid grid(200, server, QStringLiteral("a"));
        if (!spinUntil([&] { return grid.visibleShown(); }))
            std::printf("visible posters did not arrive\n");
        visibleMs = timer.nsecsElapsed() / 1e6;
        const QList<int> visible = grid.visible();
        visibleCount = int(visible.size());
        for (int i : visible)
            decodedVisibleBytes += grid.poster(i)->image().sizeInBytes();
        // Read before scrolling starts, so this figure belongs to the first screenful alone.
        loadedKb = statusKb("VmRSS:");

        // Scroll through so that every poster is shown once.
        QScrollBar *bar = grid.area->verticalScrollBar();
        // Waiting comes before the test for the end, so the last screenful is waited for too. Each
        // step is one viewport high and the bar clamps the last one: with a maximum of 2000 and a
        // height of 768 the stops are 0, 768, 1536 and 2000. A timeout also leaves the loop.
        while (true) {
            if (!spinUntil([&] { return grid.visibleShown(); }))
                break;
            if (bar->value() >= bar->maximum())
                break;
            bar->setValue(bar->value() + grid.area->viewport()->height());
        }
        allMs = timer.nsecsElapsed() / 1e6;
        int shown = 0;
        for (int i = 0; i < 200; ++i)
            shown += grid.poster(i)->isLoaded();
        std::printf("posters shown after scrolling through: %d of 200\n", shown);
    }
    // The high-water mark covers the whole process so far, so it can be read after the grid is
    // gone. It has to be read before the 1000-tile grid is built, or that grid would count too.
    const long peakKb = statusKb("VmHWM:");

    // 3. Scroll frames of a 1000-tile grid against an empty window's frame.
    std::vector<double> emptyFrames, gridFrames, eventWork;
    {
        QWidget empty;
        empty.resize(1366, 768);
        empty.show();
        for (int i = 0; i < 60; ++i) {
            // Pending events are handled before the clock restarts, so that the sample holds the
            // paint alone.
            QApplication::processEvents();
            timer.restart();
            empty.repaint();
            emptyFrames.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    double buildMs = 0;
    {
        timer.restart();
        Grid grid(1000, server, QStringLiteral("b"));
        QApplication::processEvents();
        buildMs = timer.nsecsElapsed() / 1e6;
        spinUntil([&] { return grid.visibleShown(); });
        QScrollBar *bar = grid.area->verticalScrollBar();
        // Stops after 240 notches, at most 9600 pixels, or earlier at the bottom, where the bar
        // would no longer move and the frame would not be a scroll.
        for (int i = 0; i < 240 && bar->value() < bar->maximum(); ++i) {
            // The paint of the frame: scroll one wheel notch and draw.
            timer.restart();
            bar->setValue(bar->value() + 40);
            grid.window.repaint();
            gridFrames.push_back(timer.nsecsElapsed() / 1e6);
            // The work between frames: arrivals, decodes (the loopback
            // server runs on this thread too, so this overstates it).
            timer.restart();
            QApplication::processEvents();
            eventWork.push_back(timer.nsecsElapsed() / 1e6);
        }
    }

    const double emptyFrame = median(emptyFrames);
    const double gridFrame = median(gridFrames);
    const double worstFrame =
        gridFrames.empty() ? 0 : *std::max_element(gridFrames.begin(), gridFrames.end());
    std::sort(gridFrames.begin(), gridFrames.end());
    // Needs the ascending order made just above. With 240 frames the index is 240 * 95 / 100 =
    // 228, which leaves 11 slower frames above it.
    const double p95 = gridFrames.empty() ? 0 : gridFrames[gridFrames.size() * 95 / 100];
    // Both terms are in kB. An empty window of 40000 kB and 10485760 bytes of visible images give
    // 120000 + 10240 = 130240 kB.
    const double goalKb = 3.0 * emptyKb + decodedVisibleBytes / 1024.0;

    std::printf("plain decodes of 200 posters (600x900 JPEG): %.1f ms\n", decodeMs);
    std::printf("visible posters (%d) shown in the grid:      %.1f ms  ratio %.2f\n", visibleCount, visibleMs,
                visibleMs / decodeMs);
    std::printf("all 200 posters shown while scrolling:      %.1f ms  ratio %.2f\n", allMs, allMs / decodeMs);
    std::printf("memory: empty window %ld kB, loaded grid %ld kB (ratio %.2f), peak %ld kB (ratio %.2f)\n",
                emptyKb, loadedKb, double(loadedKb) / emptyKb, peakKb, double(peakKb) / emptyKb);
    std::printf("memory goal 3 x empty + decoded visible (%lld kB) = %.0f kB: peak is %.2f of it\n",
                static_cast<long long>(decodedVisibleBytes / 1024), goalKb, peakKb / goalKb);
    std::printf("building a 1000-tile grid: %.1f ms\n", buildMs);
    bench::reportFigure("images: visible posters shown vs 200 plain decodes", visibleMs, decodeMs, "ms",
                        bench::Goal::ratioAtMost(1.0));
    bench::reportFigure("images: peak memory vs 3x empty window + visible images", double(peakKb), goalKb, "kB",
                        bench::Goal::ratioAtMost(1.0));
    std::printf("scroll frame paint: empty window %.2f ms, 1000-tile grid median %.2f ms (ratio %.2f), p95 "
                "%.2f ms, worst "
                "%.2f ms; 60 Hz budget 16.7 ms\n",
                emptyFrame, gridFrame, gridFrame / std::max(emptyFrame, 1e-3), p95, worstFrame);
    bench::reportFigure("images: scroll frame paint p95 (1000 tiles) vs empty window", p95, emptyFrame, "ms",
                        bench::Goal::oursAtMost(16.7));
    // Sorting makes the last element the worst one. The list is empty if the grid had nothing to
    // scroll, and then the line is left out.
    std::sort(eventWork.begin(), eventWork.end());
    if (!eventWork.empty())
        std::printf("event work between scroll frames (loads, decodes, server): median %.2f ms, p95 %.2f ms, "
                    "worst %.2f ms\n",
                    median(eventWork), eventWork[eventWork.size() * 95 / 100], eventWork.back());
    std::printf("memory cache in use %lld kB of %lld kB; transfers %llu\n",
                static_cast<long long>(ImageLoader::instance().memoryUsed() / 1024),
                static_cast<long long>(ImageLoader::instance().memoryLimit() / 1024),
                static_cast<unsigned long long>(ImageLoader::instance().transfersStarted()));
    return sink > 0 ? 0 : 1;
}
