/*
 * Checks the movie tile and the grid that lays such tiles out. One sample summary is altered field
 * by field, built into tiles, and read back as texts, badges, pixels, hover state and opened
 * titles. The grid tests then check column counts, cell positions and the signals sent near the
 * end of the scroll range. The title opener is static and shared by the tiles, so a test that sets
 * it must clear it before its own locals go.
 */
#include "image_fixtures.h"
#include "screen_test_helpers.h"
#include "test_support.h"
#include "ui/controls/items_list_widget.h"
#include "ui/controls/list_tail_cell.h"
#include "ui/controls/movie_item_widget.h"
#include "ui/controls/network_image.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The complete sample: both scores, a release year and a title shorter than either cut. Tests
// change only the field they are about, so the other expected texts stay the same.
MovieTileData movie() {
    MovieTileData s;
    s.id = QStringLiteral("1001");
    s.type = QStringLiteral("movie");
    s.release = QStringLiteral("1922");
    s.titleEn = QStringLiteral("Nosferatu");
    s.starRate = QStringLiteral("8.1");
    s.hasStarRate = true;
    s.imdbRate = QStringLiteral("7.8");
    s.plot = QStringLiteral("بنگاه‌داری جوان برای فروش خانه‌ای به ترانسیلوانیا "
                            "سفر "
                            "می‌کند.");
    s.genres = {QStringLiteral("ترسناک"), QStringLiteral("کلاسیک")};
    return s;
}

// Each row changes one thing in the sample and lists all five texts, so a change that spills over
// into another text shows up as well.
TEST(MovieItemWidgetTest, TextsFollowTheSummary) {
    struct Case {
        const char *name;
        std::function<void(MovieTileData &)> change;
        MovieItemWidget::Variant variant;
        QString caption, title, star, imdb, suffix;
    };
    using V = MovieItemWidget::Variant;
    // Exactly at the limit of the grid tile: these 15 characters stay whole, and with a "P" added
    // the title becomes the same 15 followed by "...".
    const QString fifteen = QStringLiteral("ABCDEFGHIJKLMNO");
    // Longer than the search tile's limit, which keeps the first 60 of the 70 characters and adds
    // "...".
    const QString long70 = QString(70, QLatin1Char('x'));
    const std::vector<Case> cases = {
        {"movie", [](MovieTileData &) {}, V::Grid, "(1922)", "Nosferatu", "8.1", "7.8", "10"},
        {"no release", [](MovieTileData &s) { s.release.clear(); }, V::Grid, "()", "Nosferatu", "8.1", "7.8",
         "10"},
        {"series shows its update",
         [](MovieTileData &s) {
             s.type = "series";
             s.update = "قسمت ۵ اضافه شد";
         },
         V::Grid, "قسمت ۵ اضافه شد", "Nosferatu", "8.1", "7.8", "10"},
        {"15 characters whole", [&](MovieTileData &s) { s.titleEn = fifteen; }, V::Grid, "(1922)", fifteen,
         "8.1", "7.8", "10"},
        {"16 characters cut", [&](MovieTileData &s) { s.titleEn = fifteen + "P"; }, V::Grid, "(1922)",
         fifteen + "...", "8.1", "7.8", "10"},
        {"no scores",
         [](MovieTileData &s) {
             // The grid fills in "0.0" for a missing star rating but leaves the other score empty.
             // The search variant leaves the star rating empty too.
             s.hasStarRate = false;
             s.starRate.clear();
             s.imdbRate.clear();
         },
         V::Grid, "(1922)", "Nosferatu", "0.0", "", "10"},
        {"search tile: 60 characters", [&](MovieTileData &s) { s.titleEn = long70; }, V::SearchResult,
         "(1922)", long70.left(60) + "...", "8.1", "7.8", "10/"},
        {"search tile: absent score is empty",
         [](MovieTileData &s) {
             s.hasStarRate = false;
             s.starRate.clear();
         },
         V::SearchResult, "(1922)", "Nosferatu", "", "7.8", "10/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each row, so no change carries over to the next case.
        MovieTileData s = movie();
        c.change(s);
        MovieItemWidget tile(s, nullptr, true, c.variant);
        EXPECT_EQ(tile.captionText(), c.caption);
        EXPECT_EQ(tile.titleText(), c.title);
        EXPECT_EQ(tile.starRateText(), c.star);
        EXPECT_EQ(tile.imdbRateText(), c.imdb);
        EXPECT_EQ(tile.scoreSuffix(), c.suffix);
    }
    MovieItemWidget search(movie(), nullptr, true, V::SearchResult);
    // The search variant has its size from construction; nothing has resized or shown it here.
    EXPECT_EQ(search.size(), QSize(170, 350));
}

TEST(MovieItemWidgetTest, AScoreThatIsNotThereHidesItsWholePair) {
    using V = MovieItemWidget::Variant;
    using S = MovieItemWidget::Score;
    // Both scores are cleared at once, so the two variants can be compared on the same data.
    MovieTileData none = movie();
    none.hasStarRate = false;
    none.starRate.clear();
    none.imdbRate.clear();
    MovieItemWidget search(none, nullptr, true, V::SearchResult);
    EXPECT_FALSE(search.showsScore(S::Star));
    EXPECT_FALSE(search.showsScore(S::Imdb));
    MovieItemWidget grid(none, nullptr, true, V::Grid); // the grid shows "0.0" for a missing rating
    EXPECT_TRUE(grid.showsScore(S::Star));
    EXPECT_FALSE(grid.showsScore(S::Imdb));
    MovieItemWidget full(movie(), nullptr, true, V::SearchResult);
    EXPECT_TRUE(full.showsScore(S::Star) && full.showsScore(S::Imdb));
}

// The tile's drawing is kept between frames: it must still follow the size.
TEST(MovieItemWidgetTest, TheDrawnFaceFollowsTheTileSize) {
    MovieItemWidget tile(movie());
    const QColor panel = QColor::fromRgb(0x1C222B);
    // The width goes up and then down again, so a kept drawing that is either too small or too
    // large for the tile is caught.
    for (int width : {180, 240, 200}) {
        SCOPED_TRACE(width);
        tile.resize(width, tile.heightForWidth(width));
        const QImage image = tile.grab().toImage();
        // Beside the poster, at the tile's right edge, only the panel is drawn.
        EXPECT_EQ(image.pixelColor(width - 4, image.height() / 2).rgb(), panel.rgb());
        // And the texts under the poster are on it.
        int inked = 0;
        // Samples a strip below the poster and counts nearly white pixels. The dark panel stays
        // far below a lightness of 200, so what is counted is text.
        for (int x = 10; x < 40; ++x)
            for (int y = 270; y < image.height() - 10; ++y)
                inked += image.pixelColor(x, y).lightness() > 200;
        EXPECT_GT(inked, 20);
    }
}

TEST(MovieItemWidgetTest, BadgesInTheirOrder) {
    MovieTileData s = movie();
    s.onlinePlay = true;
    s.sub = true;
    EXPECT_EQ(buildMovieItem(s)->badges(), QStringList({"badge-online", "badge-sub"}));
    // Set last but listed in the middle: the order of the badges is fixed and does not follow the
    // order in which the flags were set.
    s.dub = true;
    std::unique_ptr<MovieItemWidget> tile(buildMovieItem(s));
    EXPECT_EQ(tile->badges(), QStringList({"badge-online", "badge-dub", "badge-sub"}));
}

TEST(MovieItemWidgetTest, HoverShowsThePlotOnlyWhenEnabledAndAPressOpensTheTitle) {
    for (bool hover : {true, false}) {
        SCOPED_TRACE(hover ? "hover on" : "hover off");
        // The tile is built without a parent, so the test has to own it.
        std::unique_ptr<MovieItemWidget> tile(buildMovieItem(movie(), nullptr, hover));
        tile->resize(200, tile->heightForWidth(200));
        tile->show();
        // The enter event is sent directly, so the result does not depend on where the real
        // pointer is. The same goes for the leave event below.
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(tile.get(), &enter);
        // The hover flag changes at once, while the opacity is animated; that is why only the
        // opacity is waited for.
        EXPECT_EQ(tile->isHovered(), hover);
        if (hover)
            ASSERT_TRUE(testsupport::waitUntil([&] { return tile->hoverOpacity() == 1.0; }));
        else
            EXPECT_EQ(tile->hoverOpacity(), 0.0);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(tile.get(), &leave);
        EXPECT_FALSE(tile->isHovered());
        ASSERT_TRUE(testsupport::waitUntil([&] { return tile->hoverOpacity() == 0.0; }));
    }

    QStringList opened;
    MovieItemWidget::setTitleOpener([&](const QString &id) { opened << id; });
    std::unique_ptr<MovieItemWidget> tile(buildMovieItem(movie()));
    tile->resize(200, 340);
    tile->show();
    // One press on the poster and one on the area below it: both must open the same title, which
    // gives two equal entries.
    QTest::mouseClick(tile->poster(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(tile.get(), Qt::LeftButton, {}, QPoint(50, 300));
    EXPECT_EQ(opened, QStringList({"1001", "1001"}));

    // An actions view over the poster takes its own presses.
    auto *remove = new QPushButton(QStringLiteral("x"));
    int removed = 0;
    QObject::connect(remove, &QPushButton::clicked, [&] { ++removed; });
    std::unique_ptr<MovieItemWidget> editable(buildMovieItem(movie(), remove));
    editable->resize(200, 340);
    editable->show();
    // The press below goes to windowHandle(), which needs a native window that is already on the
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editable.get()));
    // Through the window, so that the press is routed to the widget under it.
    QTest::mouseClick(editable->windowHandle(), Qt::LeftButton, {},
                      remove->mapTo(editable.get(), remove->rect().center()));
    // The opener holds a reference to the local list, so it is removed before the checks and
    // before the list goes out of scope.
    MovieItemWidget::setTitleOpener(nullptr);
    EXPECT_EQ(removed, 1);
    // The two are the earlier presses on the plain tile; the press on the button added none.
    EXPECT_EQ(opened.size(), 2) << "the tile did not open the title";
}

// The function is called with the index of a cell and builds its tile. The index becomes the id,
// and all tiles otherwise have the same content and so the same height.
std::unique_ptr<ItemsListWidget> grid(int count) {
    return std::make_unique<ItemsListWidget>(count, [](int i) {
        MovieTileData s = movie();
        s.id = QString::number(i);
        return buildMovieItem(s);
    });
}

// The column count does not simply grow with the width: 1000 gives six columns while 1300 gives
// five.
TEST(ItemsListWidgetTest, ColumnsFollowTheWindowWidthAndCellsFillTheShortestColumn) {
    auto list = grid(12);
    list->show();
    for (const auto &[width, columns] :
         std::vector<std::pair<int, int>>{{1300, 5}, {1000, 6}, {850, 5}, {700, 5}, {500, 4}}) {
        list->resize(width, list->heightForWidth(width));
        EXPECT_EQ(list->columnCount(), columns) << width;
        const QRect first = list->cellGeometry(0);
        // The sides take 16 each and the gaps 8 each. For 1300 with five columns that is (1300 -
        // 32 - 32) / 5 = 247, rounded down.
        EXPECT_EQ(first.width(), (width - 32 - (columns - 1) * 8) / columns);
        EXPECT_EQ(first.top(), 40);
        // The cell with index "columns" is the first of the second row. QRect::bottom() is the
        // last pixel inside the cell, hence the + 1 before the gap of 8.
        EXPECT_EQ(list->cellGeometry(columns).top(), first.bottom() + 1 + 8) << "the next row starts 8 below";
    }
    // Right to left: the first tile at the right edge.
    list->setLayoutDirection(Qt::RightToLeft);
    list->resize(1300, list->heightForWidth(1300));
    // right() is also the last pixel inside: 1300 less the margin of 16 and less 1 gives 1283.
    EXPECT_EQ(list->cellGeometry(0).right(), 1300 - 16 - 1);
    // Twelve tiles in five columns make three rows, so cell 11 lies in the last one and sets the
    // height, with 32 left below it.
    EXPECT_EQ(list->height(), list->cellGeometry(11).bottom() + 1 + 32);
}

TEST(ItemsListWidgetTest, TheEndOfScrollIsReportedOnceUntilTheListGrows) {
    // The list is released because the scroll area it is wrapped in becomes its owner; the raw
    // pointer stays usable as long as the area lives.
    auto list = grid(30).release();
    std::unique_ptr<QScrollArea> area(list->wrapInScrollArea());
    area->resize(1300, 700);
    area->show();
    QSignalSpy ends(list, &ItemsListWidget::endReached);
    QScrollBar *bar = area->verticalScrollBar();
    // The range must be known before any position is set. With more than 1000, the middle is over
    // 500 away from the end and cannot count as near it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->maximum() > 1000; }));
    bar->setValue(bar->maximum() / 2);
    EXPECT_EQ(ends.count(), 0);
    // 150 before the end is still too early and 90 is near enough, so the trigger distance lies
    // between the two.
    bar->setValue(bar->maximum() - 150);
    EXPECT_EQ(ends.count(), 0);
    bar->setValue(bar->maximum() - 90);
    // Moves even closer without growth in between, which must not send the signal again.
    bar->setValue(bar->maximum());
    EXPECT_EQ(ends.count(), 1) << "once";

    // The list is marked busy while it grows, as it would be while a page is being fetched.
    list->setBusy(true);
    list->setCount(45);
    list->setBusy(false);
    // Waits until the new cells have moved the end more than 200 away, so the jump below enters
    // the trigger zone anew.
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->maximum() > bar->value() + 200; }));
    bar->setValue(bar->maximum());
    EXPECT_EQ(ends.count(), 2) << "again after the next page arrived";
}

TEST(ItemsListWidgetTest, TheRetryCellClosesTheGridAndNoEndIsReportedWhileItWaits) {
    auto list = grid(30).release();
    std::unique_ptr<QScrollArea> area(list->wrapInScrollArea());
    area->setLayoutDirection(Qt::RightToLeft);
    testsupport::paintDark(area.get());
    testsupport::paintDark(list);
    area->resize(1300, 700);
    area->show();
    QSignalSpy ends(list, &ItemsListWidget::endReached);
    QSignalSpy retries(list, &ItemsListWidget::retryRequested);
    QScrollBar *bar = area->verticalScrollBar();
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->maximum() > 1000; }));
    // Kept for the end of the test: without a tail the list must return to exactly this height.
    const int plainHeight = list->height();

    list->setTail(ListTail::Retry);
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->maximum() > 0 && list->height() > plainHeight; }));
    ListTailCell *tail = list->tailCell();
    EXPECT_TRUE(tail->isVisible());
    int lastBottom = 0;
    // The columns may end at different heights, so the lowest edge is searched among all cells
    // instead of being taken from the last one.
    for (int i = 0; i < list->count(); ++i)
        lastBottom = std::max(lastBottom, list->cellGeometry(i).bottom());
    EXPECT_GT(tail->geometry().top(), lastBottom) << "below every cell";
    // A scroll bar reports only changes of its value, so each round steps back by one and returns
    // to the end to give the list a real event.
    for (int i = 0; i < 3; ++i) {
        bar->setValue(bar->maximum() - 1);
        bar->setValue(bar->maximum());
    }
    EXPECT_EQ(ends.count(), 0) << "a list waiting for its retry asks for nothing";

    QApplication::processEvents();
    testsupport::saveShot(area.get(), QStringLiteral("items-list-retry"));
    QPushButton *retry = tail->retryButton();
    QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
    EXPECT_EQ(retries.count(), 1);
    // While loading, the button is gone, so a second retry cannot be pressed.
    list->setTail(ListTail::Loading);
    EXPECT_FALSE(retry->isVisible());
    list->setTail(ListTail::None);
    EXPECT_FALSE(tail->isVisible());
    EXPECT_EQ(list->height(), plainHeight);
}

TEST(ItemsListWidgetTest, ScreenshotOfPersianTiles) {
    // Declared before the window, so it outlives the tiles that fetch from it.
    LoopbackHttpServer server(&imagefixtures::serve);
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(1300, 900);
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(0x01, 0x01, 0x02));
    window.setPalette(dark);
    window.setAutoFillBackground(true);
    const QStringList titles = {"Nosferatu", "The General", "Metropolis Extended Edition", "Sherlock Jr.",
                                "Faust"};
    QList<MovieTileData> items;
    // Ten tiles from five titles, with other fields varied by index so that one picture shows many
    // states. Tile 0 has all three badges, tiles 1, 5 and 9 are series with a long caption, and
    // the third title is long enough to be cut.
    for (int i = 0; i < 10; ++i) {
        MovieTileData s = movie();
        s.id = QString::number(i);
        s.titleEn = titles[i % titles.size()];
        // Tile 3 has no address, so the shot also shows a poster that failed.
        s.poster = i == 3 ? QString() : server.url(QStringLiteral("/poster/shot%1.jpg").arg(i));
        s.onlinePlay = i % 2 == 0;
        s.dub = i % 3 == 0;
        s.sub = true;
        if (i % 4 == 1) {
            s.type = "series";
            s.update = QStringLiteral("فصل دوم، قسمت ۸ اضافه شد");
        }
        items << s;
    }
    auto *list = new ItemsListWidget(int(items.size()),
                                     [&](int i) { return buildMovieItem(items[i], nullptr, true); });
    QScrollArea *area = list->wrapInScrollArea(&window);
    area->setGeometry(window.rect());
    window.show();
    // The cast holds because the function given to the list builds nothing but movie tiles.
    auto *hovered = static_cast<MovieItemWidget *>(list->cell(1));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (int i = 0; i < list->count(); ++i) {
            auto *tile = static_cast<MovieItemWidget *>(list->cell(i));
            // A failed poster counts as finished; tile 3 would otherwise keep the wait from ever
            // ending.
            if (!tile->poster()->isLoaded() && !tile->poster()->hasFailed())
                return false;
        }
        return true;
    }));
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(hovered, &enter);
    // Waits for the end of the fade, so the plot is fully drawn in the shot.
    ASSERT_TRUE(testsupport::waitUntil([&] { return hovered->hoverOpacity() == 1.0; }));
    EXPECT_GT(list->cellGeometry(0).x(), list->cellGeometry(1).x()) << "right to left";
    testsupport::saveShot(&window, QStringLiteral("images_tile_grid"));
    // Uses the data of tile 1, a series with a poster, so the search variant is shot with its long
    // caption too.
    MovieItemWidget search(items[1], nullptr, true, MovieItemWidget::Variant::SearchResult);
    search.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return search.poster()->isLoaded(); }));
    testsupport::saveShot(&search, QStringLiteral("images_search_tile"));
}

} // namespace
