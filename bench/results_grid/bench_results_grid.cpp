// The search results grid as a user grows it to 1,000 titles: 50 pages of 20
// appended one after another (the pages come from memory, the posters from
// the stand-in), then the full grid scrolled.
// Figures:
//   - time to append a page late (pages 46-50) against early (pages 2-6):
//     appending lays out only the new tiles, so it stays flat;
//   - one scroll frame of the full grid (scroll by a step and repaint the
//     viewport), within a 60 Hz frame, against painting the visible posters
//     alone at their places (goal 2x), and against the same scroll over a
//     grid of one page, which shows that off-screen tiles cost nothing.
#include "bench_report.h"
#include "core/repositories/search/complex_search_notifier.h"
#include "core/state/state_container.h"
#include "devserver/dev_server_process.h"
#include "ui/controls/movie_item_widget.h"
#include "ui/controls/network_image.h"
#include "ui/pages/search/search_result_page.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

constexpr int pages = 50;
QStringList posters;

QCoro::Task<ListPage<Result, SearchTotals>> memoryPage(QueryParams params) {
    const int page = params.value(QStringLiteral("page"), QStringLiteral("1")).toInt();
    ListPage<Result, SearchTotals> fetched;
    for (int i = 0; i < ComplexSearchNotifier::pageSize && page <= pages; ++i) {
        const int n = (page - 1) * ComplexSearchNotifier::pageSize + i;
        Result r;
        r.id = 1000 + n;
        r.titleEn = QStringLiteral("Title number %1").arg(n);
        r.release = QString::number(1950 + n % 70);
        r.imdbRate = QString::number(5 + (n % 50) / 10.0, 'f', 1);
        r.type = n % 3 ? QStringLiteral("movie") : QStringLiteral("series");
        r.dub = n % 2;
        r.sub = 1;
        r.onlineplay = 1;
        r.poster = posters.at(n % posters.size());
        Age genre;
        genre.text = QStringLiteral("درام");
        r.genre = {genre};
        fetched.items.push_back(r);
    }
    fetched.totals.found = pages * ComplexSearchNotifier::pageSize;
    co_return fetched;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Whether the posters a viewport shows have arrived (only those load).
bool imagesReady(QWidget *root) {
    const QRect shown(root->mapToGlobal(QPoint(0, 0)), root->size());
    for (NetworkImage *image : root->findChildren<NetworkImage *>())
        if (image->isVisible() && !image->source().isEmpty() && !image->isLoaded() && !image->hasFailed() &&
            shown.intersects(QRect(image->mapToGlobal(QPoint(0, 0)), image->size())))
            return false;
    return true;
}

void waitForImages(QWidget *root) {
    QElapsedTimer clock;
    clock.start();
    while (!imagesReady(root) && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

constexpr int frames = 120;

// One scroll frame, averaged: a step down or back up, and the window's
// backing store repainted where the viewport shows, as a real frame is.
double scrollFrameMs(SearchResultPage &page) {
    QScrollBar *bar = page.scrollArea()->verticalScrollBar();
    const int step = 40;
    QElapsedTimer clock;
    clock.start();
    for (int f = 0; f < frames; ++f) {
        bar->setValue(bar->value() + (f % 2 ? -step : step));
        page.scrollArea()->viewport()->repaint();
    }
    return double(clock.nsecsElapsed()) / 1e6 / frames;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    if (qEnvironmentVariableIsEmpty("TARNIX_BINARY_DIR"))
        qputenv("TARNIX_BINARY_DIR", QDir::currentPath().toUtf8());
    if (qEnvironmentVariableIsEmpty("TARNIX_SOURCE_DIR"))
        qputenv("TARNIX_SOURCE_DIR", TARNIX_SOURCE_DIR_PATH);
    Assets::loadFonts();

    DevServerProcess server;
    if (!server.start()) {
        std::fprintf(stderr, "bench_results_grid: the stand-in does not start: %s\n", qPrintable(server.errorText()));
        return 1;
    }
    for (const QString &name : QDir(QStringLiteral(TARNIX_SOURCE_DIR_PATH "/devserver/media/titles"))
                                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        posters << server.mainAddress() + QStringLiteral("media/titles/%1/poster.jpg").arg(name);
    if (posters.isEmpty()) {
        std::fprintf(stderr, "bench_results_grid: no posters found\n");
        return 1;
    }
    StateContainer::instance().install(std::make_shared<ComplexSearchNotifier>(&memoryPage));

    SearchResultPage page({{QStringLiteral("type"), QStringLiteral("movie")}}, QStringLiteral("نتایج"), {});
    page.resize(1366, 768);
    page.show();
    settle();
    while (page.tiles().size() < ComplexSearchNotifier::pageSize)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    settle();

    // Appending: scroll to the end (the screen asks for the next page), let
    // the page's tiles be built and laid out, and paint the viewport once.
    QScrollBar *bar = page.scrollArea()->verticalScrollBar();
    std::vector<double> appendMs;
    for (int p = 2; p <= pages; ++p) {
        QElapsedTimer clock;
        clock.start();
        bar->setValue(bar->maximum());
        while (page.tiles().size() < p * ComplexSearchNotifier::pageSize)
            QCoreApplication::processEvents();
        settle();
        page.scrollArea()->viewport()->repaint();
        appendMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const double early = median({appendMs.begin(), appendMs.begin() + 5});
    const double late = median({appendMs.end() - 5, appendMs.end()});
    std::printf("bench_results_grid: %lld tiles; append early %.2f ms, late %.2f ms\n",
                static_cast<long long>(page.tiles().size()), early, late);
    bench::reportFigure("results-grid append page 50 vs page 2", late, early, "ms", bench::Goal::ratioAtMost(1.5));

    // Scrolling the full grid from the middle, posters loaded.
    bar->setValue(bar->maximum() / 2);
    settle();
    waitForImages(&page);
    const double frameMs = scrollFrameMs(page);

    // Baseline: the posters visible in the viewport alone, as image widgets
    // of the same sources, sizes, corners and places on an otherwise empty
    // widget of the viewport's size, painted the same way.
    QWidget *viewport = page.scrollArea()->viewport();
    QWidget imagesOnly;
    imagesOnly.resize(viewport->size());
    int visibleCount = 0;
    for (MovieItemWidget *tile : page.tiles()) {
        if (!QRect(tile->mapTo(viewport, QPoint(0, 0)), tile->size()).intersects(viewport->rect()))
            continue;
        for (NetworkImage *image : tile->findChildren<NetworkImage *>()) {
            if (!image->isVisible() || image->source().isEmpty())
                continue;
            auto *copy = new NetworkImage(&imagesOnly);
            copy->setFit(image->fit());
            copy->setCornerRadius(image->cornerRadius());
            copy->setGeometry(QRect(image->mapTo(viewport, QPoint(0, 0)), image->size()));
            copy->setSource(image->source());
            ++visibleCount;
        }
    }
    imagesOnly.show();
    settle();
    waitForImages(&imagesOnly);
    QElapsedTimer imagesClock;
    imagesClock.start();
    for (int f = 0; f < frames; ++f)
        imagesOnly.repaint();
    const double imagesMs = double(imagesClock.nsecsElapsed()) / 1e6 / frames;
    std::printf("bench_results_grid: scroll frame %.2f ms; %lld visible posters alone %.2f ms\n", frameMs,
                static_cast<long long>(visibleCount), imagesMs);

    // The same scroll over a grid of one page (the tiles a viewport shows and
    // little more): what a frame costs when nothing lies off screen.
    SearchResultPage small({{QStringLiteral("type"), QStringLiteral("series")}}, QStringLiteral("نتایج"), {});
    small.resize(page.size());
    small.show();
    while (small.tiles().size() < ComplexSearchNotifier::pageSize)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    settle();
    waitForImages(&small);
    const double smallMs = scrollFrameMs(small);
    std::printf("bench_results_grid: the same scroll over a grid of %lld tiles %.2f ms\n",
                static_cast<long long>(small.tiles().size()), smallMs);
    bench::reportFigure("results-grid scroll frame (60 Hz budget)", frameMs, 1000.0 / 60.0, "ms",
                        bench::Goal::oursAtMost(1000.0 / 60.0));
    bench::reportFigure("results-grid scroll frame vs visible posters", frameMs, imagesMs, "ms",
                        bench::Goal::ratioAtMost(2.0));
    bench::reportFigure("results-grid scroll frame, 1000 tiles vs 20", frameMs, smallMs, "ms",
                        bench::Goal::ratioAtMost(1.2));
    return 0;
}
