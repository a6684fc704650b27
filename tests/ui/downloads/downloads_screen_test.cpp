// The downloads screen over a real queue: records in a temporary download
// database, transfers against a loopback server that serves, refuses or
// never answers, files in a temporary folder.
#include "ui/pages/downloads/download_status_widget.h"

#include "core/downloads/database_helper.h"
#include "core/downloads/download_failure.h"
#include "core/downloads/download_list_rules.h"
#include "core/downloads/download_manager.h"
#include "core/downloads/download_poster_store.h"
#include "core/downloads/download_task.h"
#include "loopback_http_server.h"
#include "screen_test_helpers.h"
#include "test_support.h"
#include "ui/controls/network_image.h"
#include "ui/pages/downloads/disk_gauge.h"
#include "ui/pages/downloads/download_row.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using testsupport::await;
using testsupport::waitUntil;
using Option = DownloadListRules::StateOption;
using RowState = DownloadListRules::RowState;
using Action = DownloadRow::Action;

// Takes what QDesktopServices would hand to the system.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler(), so it must stay a slot
    // called "open" that takes one QUrl.
    void open(const QUrl &url) { urls.append(url); }
};

namespace {

// Paints a vertical gradient and encodes it in memory, so the posters need no image files on disk.
// The two colours make posters easy to tell apart in the screenshots.
QByteArray posterPng(const QColor &top, const QColor &bottom) {
    QImage image(116, 164, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, image.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    // The painter is still in scope here, so it is ended by hand before the image is read for
    // encoding.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

class DownloadsScreenTest : public ::testing::Test {
protected:
    // Runs once for the whole suite and needs the QApplication to exist. The right-to-left
    // direction and the fonts apply to the application, so every page built later gets them.
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }

    // Both servers must be up before a test builds a record, because url() and record() put their
    // ports into the links. The database is pointed at the temporary folder before a test calls
    // load().
    void SetUp() override {
        folder =
            std::make_unique<QTemporaryDir>(testsupport::scratchDir() + QStringLiteral("/downloads-XXXXXX"));
        ASSERT_TRUE(folder->isValid());
        server = std::make_unique<LoopbackHttpServer>([](const LoopbackHttpServer::Request &request) {
            const QByteArray path = request.target;
            // The colour is chosen by looking for an "a" anywhere in the path. That works because
            // "/posters/b.png" has none, so b gets the blue top and "/posters/a.png" the violet
            // one. A new poster name has to keep this in mind.
            if (path.startsWith("/posters/"))
                return LoopbackHttpServer::Response{
                    200,
                    posterPng(path.contains("a") ? QColor(0x7B, 0x2C, 0xBF) : QColor(0x0C, 0x62, 0xEB),
                              QColor(0x10, 0x14, 0x1A)),
                    "image/png"};
            // The one download the server really delivers. Its 300000 bytes are what
            // ATransferUpdatesItsRowInPlace later reads as 292.97 KB, since 300000 / 1024 =
            // 292.97.
            if (path == "/files/clip.mkv")
                return LoopbackHttpServer::Response{200, QByteArray(300000, 'x'), "video/x-matroska"};
            // Any other path ends here, which is how gone.mkv becomes a failed download and how
            // "/missing/poster.png" fails to load.
            return LoopbackHttpServer::Response{404, "gone", "text/plain"};
        });
        // A server that takes the request of a transfer and never answers; its
        // connections go with it.
        holding = std::make_unique<QTcpServer>();
        // Port 0 lets the system pick a free port, which url() reads back with serverPort().
        ASSERT_TRUE(holding->listen(QHostAddress::LocalHost, 0));
        DatabaseHelper::resetForTesting(folder->filePath(QStringLiteral("downloads.db")));
        // The handler is global to the application while opened belongs to this fixture, so
        // TearDown() has to unset it before the fixture is destroyed.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    }

    // Takes things down from the user to the used: first the page, whose rows refer to download
    // tasks, then the manager, then its database, and last the servers that its transfers talk to.
    // The folder picker is cleared too, as it may refer to variables of the test that set it.
    void TearDown() override {
        page.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        DownloadManager::setFolderPicker(nullptr);
        DownloadManager::resetForTesting();
        DatabaseHelper::resetForTesting();
        holding.reset();
        server.reset();
    }

    QString path(const QString &name) const { return folder->filePath(name); }
    QString url(const QString &name) const {
        // One name decides which server a link leads to. slow.mkv goes to the server that never
        // answers, so its transfer stays running for as long as a test needs; other names go to
        // the loopback server.
        if (name == QLatin1String("slow.mkv"))
            return QStringLiteral("http://127.0.0.1:%1/files/slow.mkv").arg(holding->serverPort());
        return server->url(QStringLiteral("/files/") + name);
    }

    // Builds a record without storing it; load() does that. The argument file is the last part of
    // the link, which rowOf() later searches by, while name is the file name on disk and the text
    // shown. An empty poster leaves the record without a poster link.
    DownloadTaskModel record(const QString &file, const QString &name, qint64 bytes, qint64 total,
                             bool paused, bool movie, const QString &poster = QStringLiteral("a")) const {
        DownloadTaskModel model;
        model.url = url(file);
        model.fileName = name;
        model.filePath = path(name);
        model.isMovie = movie;
        model.posterURL =
            poster.isEmpty() ? QString() : server->url(QStringLiteral("/posters/") + poster + ".png");
        model.bytesDownloaded = bytes;
        model.totalBytes = total;
        model.isPaused = paused;
        return model;
    }

    // Creates the partial or finished file that a record claims to have. The ASSERT leaves just
    // this helper when it fails; the calling test goes on with the failure recorded.
    void writeFile(const QString &name, qint64 size) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'd'));
    }

    // Inserts the records one after another, which fixes their order, and resets the manager
    // afterwards so that the instance created next starts from the filled table. A reference to
    // the manager taken before this call must not be used after it.
    void load(const QList<DownloadTaskModel> &records) {
        for (const DownloadTaskModel &model : records)
            await(DatabaseHelper::instance().insertTask(model));
        DownloadManager::resetForTesting();
        // Waits until the records have been read; without this a test could look at a queue that
        // is still empty.
        await(DownloadManager::instance().loaded());
    }

    // In the table's order: one that fails, one that runs (its server never
    // answers), one waiting behind it, one paused at 40 % and a finished one.
    void loadEveryState() {
        // The 4000 bytes match the record below, which says 4000 of 10000. The finished film has a
        // file of just 1000 bytes although its record says 1610612736, so the 1.50 GB in its row
        // comes from the record.
        writeFile(QStringLiteral("The.Twilight.Zone.S01E05.480p.mkv"), 4000);
        writeFile(QStringLiteral("Nosferatu.1922.1080p.mp4"), 1000);
        load({record(QStringLiteral("gone.mkv"), QStringLiteral("The.Expanse.S02E03.720p.mkv"), 0, 0, false,
                     false, QStringLiteral("b")),
              record(QStringLiteral("slow.mkv"), QStringLiteral("Night.of.the.Living.Dead.1968.1080p.mkv"), 0,
                     0, false, true),
              record(QStringLiteral("next.mp4"), QStringLiteral("Sherlock.Jr.1924.720p.mp4"), 0, 0, false,
                     true, QStringLiteral("b")),
              record(QStringLiteral("zone.mkv"), QStringLiteral("The.Twilight.Zone.S01E05.480p.mkv"), 4000,
                     10000, true, false),
              record(QStringLiteral("nosferatu.mp4"), QStringLiteral("Nosferatu.1922.1080p.mp4"), 1610612736,
                     1610612736, true, true, QStringLiteral("b"))});
        // The failed one has ended and the slow one holds the queue.
        ASSERT_TRUE(waitUntil([this] {
            DownloadTask *running = DownloadManager::instance().runningTask();
            return running && running->url == url(QStringLiteral("slow.mkv"));
        }));
    }

    // Each test calls load() first, because load() resets the manager whose downloads the page
    // shows. The height is fixed, so that a test varies the width alone.
    void open(int width = 1400) {
        page = std::make_unique<DownloadStatusWidget>();
        testsupport::paintDark(page.get());
        page->resize(width, 820);
        page->show();
    }

    // Finds a row by its link, so it works whatever the title looks like. Tests rely on null for a
    // download that is gone.
    DownloadRow *rowOf(const QString &file) const { return page->row(url(file)); }

    // Keeps the order of the rows, so a comparison with a list checks the order as well as the
    // names.
    QStringList shownNames() const {
        QStringList names;
        for (DownloadRow *row : page->rows())
            names << row->task()->fileName;
        return names;
    }

    // A poster that failed counts as settled too, so one that cannot load does not hold up the
    // wait. The result is ignored on purpose of the screenshots: a timeout does not fail the test.
    void waitForPosters() {
        waitUntil([this] {
            for (NetworkImage *image : page->findChildren<NetworkImage *>())
                if (!image->isLoaded() && !image->hasFailed())
                    return false;
            return true;
        });
    }

    // Looks again until the dialog is there and visible, since it may appear some time after the
    // click that asks for it. Callers check the result for null before they use it.
    QDialog *dialog() const {
        QDialog *found = nullptr;
        waitUntil([&] {
            found = page->findChild<QDialog *>(QStringLiteral("confirmDialog"));
            return found && found->isVisible();
        });
        return found;
    }
    // A missing label gives an empty string, so the comparison in the test fails with a readable
    // message instead of a crash.
    static QString text(QDialog *dialog, const char *name) {
        QLabel *label = dialog->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    static QStringList buttons(QDialog *dialog) {
        QStringList texts;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            texts << button->text();
        return texts;
    }
    static QPushButton *button(QDialog *dialog, const char *name) {
        return dialog->findChild<QPushButton *>(QLatin1String(name));
    }
    // Clicks and then waits until the dialog object is destroyed, not merely hidden. Otherwise the
    // next call of dialog() could find the old one under the same object name.
    void answer(QDialog *dialog, const char *name) {
        QPointer<QDialog> watched = dialog;
        QTest::mouseClick(button(dialog, name), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !watched; }));
    }

    // Declared first and so destroyed last, after the other members. The directory with the
    // database and the downloaded files is removed at that point.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<QTcpServer> holding;
    std::unique_ptr<DownloadStatusWidget> page;
    OpenedUrls opened;
};

TEST_F(DownloadsScreenTest, EachRowShowsTheStateOfItsDownload) {
    loadEveryState();
    open(1400);
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 5; }));
    // Takes the expected text from the same class the program uses, so the test checks which
    // failure was recognised for the 404 answer, not its wording.
    const QString failure = DownloadFailure{DownloadFailure::Kind::LinkExpired, {}}.message();
    // One line per download of loadEveryState(). The sizes are totals divided by 1024: 10000 gives
    // 9.77 KB, and 1610612736 is 1.5 times 1024 cubed, so 1.50 GB. The kind of a series ends in a
    // blank, which the comparison includes.
    const struct {
        const char *file;
        RowState state;
        Action action;
        QString status;
        bool queueTag;
        const char *kind;
        const char *percent;
        const char *size;
    } rows[] = {
        {"gone.mkv", RowState::Failed, Action::Retry, failure, false, "Series S2E3 ", "0%", "0 B"},
        {"slow.mkv", RowState::Running, Action::Pause, QStringLiteral("در حال دانلود"), false, "Movie", "0%",
         "0 B"},
        {"next.mp4", RowState::Waiting, Action::Pause, QString(), true, "Movie", "0%", "0 B"},
        {"zone.mkv", RowState::Paused, Action::Continue, QStringLiteral("متوقف شده"), false, "Series S1E5 ",
         "40%", "9.77 KB"},
        {"nosferatu.mp4", RowState::Complete, Action::None, QStringLiteral("دانلود شده"), false, "Movie",
         "100%", "1.50 GB"},
    };
    for (const auto &expected : rows) {
        SCOPED_TRACE(expected.file);
        DownloadRow *row = rowOf(QString::fromLatin1(expected.file));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->state(), expected.state);
        EXPECT_EQ(row->action(), expected.action);
        // isVisible() is true only if the parents are shown as well, so these checks need the page
        // to have been opened first.
        EXPECT_EQ(row->actionButton()->isVisible(), expected.action != Action::None);
        EXPECT_EQ(row->statusText(), expected.status);
        EXPECT_EQ(row->queueTag()->isVisible(), expected.queueTag);
        EXPECT_EQ(row->kindLabel()->text(), QString::fromLatin1(expected.kind));
        EXPECT_EQ(row->sizeLabel()->text(), QString::fromLatin1(expected.size));
        // A finished row swaps its parts: the finished and play marks appear and the speed goes.
        // The percent text is compared for unfinished rows alone, so the "100%" in the table is
        // not read.
        const bool complete = expected.state == RowState::Complete;
        EXPECT_EQ(row->finishedMark()->isVisible(), complete);
        EXPECT_EQ(row->speedLabel()->isVisible(), !complete);
        EXPECT_EQ(row->playMark()->isVisible(), complete);
        if (!complete) {
            EXPECT_EQ(row->percentLabel()->text(), QString::fromLatin1(expected.percent));
        }
    }
    // The bar takes a fraction, not a percentage: 4000 / 10000 = 0.4. The paused download has no
    // remaining time, hence the dashes.
    EXPECT_DOUBLE_EQ(rowOf(QStringLiteral("zone.mkv"))->bar()->fill(), 0.4);
    EXPECT_EQ(rowOf(QStringLiteral("zone.mkv"))->timeLabel()->text(), QStringLiteral("--:--"));
    EXPECT_TRUE(page->queueTag()->isVisible());
    // Counts next.mp4 alone; the running, failed and paused downloads are not part of the number.
    EXPECT_EQ(page->queueTag()->text(), QStringLiteral("1 در صف"));
    EXPECT_FALSE(page->showsHalt());

    waitForPosters();
    // The gauge moves towards its target over time. Waiting until both values agree keeps a
    // half-way state out of the screenshot.
    ASSERT_TRUE(waitUntil([this] { return page->gauge()->shownValue() == page->gauge()->target(); }));
    testsupport::saveShot(page.get(), QStringLiteral("downloads_1400"));
    page->resize(1366, 820);
    DownloadRow *paused = rowOf(QStringLiteral("zone.mkv"));
    // At 1366 the size belongs under the bar, as that is below the limit of 1370. Both positions
    // are mapped into the row, which makes them comparable, and the wait lets the layout settle
    // before the second shot.
    ASSERT_TRUE(waitUntil([paused] {
        return paused->sizeLabel()->mapTo(paused, QPoint(0, 0)).y() >
               paused->bar()->mapTo(paused, QPoint(0, paused->bar()->height())).y();
    }));
    testsupport::saveShot(page.get(), QStringLiteral("downloads_1366"));
}

TEST_F(DownloadsScreenTest, AnOfflineRowShowsThePosterKeptWithTheDownload) {
    // The poster's address no longer answers; the copy kept with the download shows.
    DownloadTaskModel model = record(QStringLiteral("kept.mkv"), QStringLiteral("Metropolis.1927.720p.mkv"),
                                     100, 1000, true, true, QStringLiteral("gone"));
    // Replaces the link that record() made, so the "gone" given above does not matter. The server
    // answers this path with 404.
    model.posterURL = server->url(QStringLiteral("/missing/poster.png"));
    // The place of the copy is derived from the poster link, so it has to be computed after the
    // link was replaced.
    const QString copy = DownloadPosterStore::localPath(model.posterURL);
    QDir().mkpath(QFileInfo(copy).absolutePath());
    {
        // The extra block closes the file, and so flushes it, before the page tries to read the
        // poster.
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(posterPng(QColor(0xE0, 0x40, 0x40), QColor(0x10, 0x14, 0x1A)));
    }
    writeFile(QStringLiteral("Metropolis.1927.720p.mkv"), 100);
    load({model});
    open();
    DownloadRow *row = rowOf(QStringLiteral("kept.mkv"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->poster(), nullptr);
    // Waits for either ending, so a poster that fails is reported by the next check at once rather
    // than after a timeout.
    ASSERT_TRUE(waitUntil([row] { return row->poster()->isLoaded() || row->poster()->hasFailed(); }));
    EXPECT_TRUE(row->poster()->isLoaded());
    // Being loaded is not enough: the source has to be the local copy and not the link.
    EXPECT_EQ(row->poster()->source(), QUrl::fromLocalFile(copy).toString());
    // TearDown() has no step for poster copies, so the test drops its own.
    DownloadPosterStore::drop(model.posterURL);
}

TEST_F(DownloadsScreenTest, WindowWidthStacksSpeedBelow1350AndSizeBelow1370) {
    writeFile(QStringLiteral("Show.S01E05.mkv"), 400);
    // The single download is paused, so no transfer changes the row while the layout is measured.
    load({record(QStringLiteral("show.mkv"), QStringLiteral("Show.S01E05.mkv"), 400, 1000, true, false)});
    open(1400);
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 1; }));
    DownloadRow *row = page->rows().first();
    // The widths sit on both sides of each limit. At 1349 both pairs are stacked, at 1350 the
    // speed and time share a line, at 1369 the size is still under the bar, and at 1370 it moves
    // beside it.
    const struct {
        int width;
        bool speedSideBySide;
        bool progressInRow;
    } widths[] = {{1349, false, false},
                  {1350, true, false},
                  {1369, true, false},
                  {1370, true, true},
                  {1400, true, true}};
    for (const auto &w : widths) {
        SCOPED_TRACE(w.width);
        page->resize(w.width, 820);
        const auto top = [row](QWidget *part) { return part->mapTo(row, QPoint(0, 0)).y(); };
        // Maps the point just below the part, so a part that starts exactly there counts as
        // standing under it, and the comparisons use >=.
        const auto bottom = [row](QWidget *part) { return part->mapTo(row, QPoint(0, part->height())).y(); };
        // Stacked parts stand one under the other; side by side they share a line.
        ASSERT_TRUE(waitUntil([&] {
            const bool timeUnderSpeed = top(row->timeLabel()) >= bottom(row->speedLabel());
            const bool sizeUnderPercent = top(row->sizeLabel()) >= bottom(row->bar());
            return timeUnderSpeed == !w.speedSideBySide && sizeUnderPercent == !w.progressInRow;
        }));
        // Checked after the real positions have been confirmed, so the flags and the geometry must
        // tell the same story.
        EXPECT_EQ(row->speedSideBySide(), w.speedSideBySide);
        EXPECT_EQ(row->progressInRow(), w.progressInRow);
    }
}

TEST_F(DownloadsScreenTest, ATransferUpdatesItsRowInPlace) {
    // Enough rows to scroll, the one that will run at the end.
    QList<DownloadTaskModel> records;
    // Ten paused downloads at 10 of 100 bytes, which serve only to make the list longer than the
    // window. They have no posters, and as they are paused they do not compete with the transfer.
    for (int i = 1; i <= 10; ++i)
        records << record(QStringLiteral("old%1.mkv").arg(i), QStringLiteral("Old.Clip.%1.mkv").arg(i), 10,
                          100, true, true, QString());
    records << record(QStringLiteral("clip.mkv"), QStringLiteral("Clip.S01E02.mkv"), 0, 0, true, false,
                      QString());
    load(records);
    open(1400);
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 11; }));
    // Every name contains "Clip", so the search hides nothing. It puts text into the field that
    // the later refresh must leave alone.
    QTest::keyClicks(page->searchField(), QStringLiteral("clip"));
    ASSERT_EQ(page->rows().size(), 11);
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    // The scroll range is known only after the layout has run; until then the maximum is 0 and the
    // next line would scroll nowhere.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    // Remembers the row objects themselves. Comparing these pointers later shows whether rows were
    // kept or built anew.
    const QList<DownloadRow *> before = page->rows();
    DownloadRow *row = rowOf(QStringLiteral("clip.mkv"));
    ASSERT_EQ(row->action(), Action::Continue);
    EXPECT_EQ(row->speedLabel()->text(), QStringLiteral("0 MB/s"));

    // The record is loaded as paused, so nothing was transferred before this click. The same row
    // pointer is then watched through to the end, which needs the row to be updated in place.
    QTest::mouseClick(row->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return row->state() == RowState::Complete; }));
    EXPECT_EQ(row->percentLabel()->text(), QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(row->bar()->fill(), 1.0);
    EXPECT_EQ(row->sizeLabel()->text(), QStringLiteral("292.97 KB"));
    // The speed depends on the machine, so the test asks just for the unit and for a value other
    // than the starting one.
    EXPECT_TRUE(row->speedLabel()->text().endsWith(QStringLiteral(" MB/s")));
    EXPECT_NE(row->speedLabel()->text(), QStringLiteral("0 MB/s"));
    EXPECT_EQ(row->timeLabel()->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(row->finishedMark()->isVisible());
    EXPECT_EQ(QFileInfo(path(QStringLiteral("Clip.S01E02.mkv"))).size(), 300000);

    // A refresh keeps every row, the scroll position and the typed text.
    page->refresh();
    // Equal lists of pointers mean the same widgets in the same order.
    EXPECT_EQ(page->rows(), before);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(page->searchField()->text(), QStringLiteral("clip"));
}

TEST_F(DownloadsScreenTest, SearchTextAndStateOptionFilterTheList) {
    writeFile(QStringLiteral("Show.S01E05.mkv"), 400);
    writeFile(QStringLiteral("Film.2020.mp4"), 1000);
    load({record(QStringLiteral("show.mkv"), QStringLiteral("Show.S01E05.mkv"), 400, 1000, true, false),
          record(QStringLiteral("film.mp4"), QStringLiteral("Film.2020.mp4"), 1000, 1000, true, true),
          record(QStringLiteral("gone.mkv"), QStringLiteral("Lost.Show.1x02.mkv"), 0, 0, false, false)});
    open(1400);
    // Waits for the 404 to turn the third download into a failed one, so its state does not change
    // while the cases below run. The null check is needed because the row may not exist yet.
    ASSERT_TRUE(waitUntil([this] {
        DownloadRow *failed = rowOf(QStringLiteral("gone.mkv"));
        return page->rows().size() == 3 && failed && failed->state() == RowState::Failed;
    }));
    const QString show = QStringLiteral("Show.S01E05.mkv");
    const QString film = QStringLiteral("Film.2020.mp4");
    const QString lost = QStringLiteral("Lost.Show.1x02.mkv");
    // Text and state must both match, and case is ignored: "SHOW" finds both names with Show in
    // them. Paused with "show" leaves one row, since the film fails on the text and the lost show
    // on the state.
    const struct {
        Option option;
        const char *search;
        QStringList shown;
    } cases[] = {
        {Option::All, "", {show, film, lost}}, {Option::Complete, "", {film}},
        {Option::Paused, "", {show, film}}, // a finished file reloads as paused
        {Option::Downloading, "", {lost}},  // waiting, running and failed alike
        {Option::All, "SHOW", {show, lost}},   {Option::Paused, "show", {show}},
        {Option::Complete, "show", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(DownloadListRules::optionText(c.option).toStdString() + " / " + c.search);
        QTest::mouseClick(page->optionButton(c.option), Qt::LeftButton);
        // Cleared first, because keyClicks() adds to the text already there. The rows are compared
        // without a wait, so the filter has to act during the typing.
        page->searchField()->clear();
        QTest::keyClicks(page->searchField(), QString::fromLatin1(c.search));
        EXPECT_EQ(shownNames(), c.shown);
        EXPECT_EQ(page->option(), c.option);
        // Exactly the chosen button may be checked, so the options must exclude one another.
        for (Option other : DownloadListRules::stateOptions())
            EXPECT_EQ(page->optionButton(other)->isChecked(), other == c.option);
        EXPECT_EQ(page->showsEmpty(), c.shown.isEmpty());
        EXPECT_EQ(page->emptyView()->isVisible(), c.shown.isEmpty());
    }
    // The last case above matches nothing, so the empty view is showing at this point.
    QLabel *empty = page->emptyView()->findChild<QLabel *>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("لیست دانلود خالیه!"));
}

TEST_F(DownloadsScreenTest, PauseContinueAndRetryCommandTheQueue) {
    loadEveryState();
    open(1400);
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 5; }));
    // Taken after loadEveryState(), which resets the manager. No later step of this test resets
    // it, so the reference stays good.
    DownloadManager &manager = DownloadManager::instance();
    const QString next = url(QStringLiteral("next.mp4"));
    const QString gone = url(QStringLiteral("gone.mkv"));

    DownloadRow *waiting = rowOf(QStringLiteral("next.mp4"));
    QTest::mouseClick(waiting->actionButton(), Qt::LeftButton);
    // Read straight after the click: pausing a waiting download has to take effect within the
    // click itself, in the queue, in the row and in the counter.
    EXPECT_TRUE(manager.task(next)->isPaused);
    EXPECT_FALSE(manager.isInQueue(next));
    EXPECT_EQ(waiting->state(), RowState::Paused);
    EXPECT_EQ(waiting->action(), Action::Continue);
    EXPECT_FALSE(page->queueTag()->isVisible());

    // The same button now means Continue. Unlike pausing, this is awaited, as the download may
    // return to the queue some time after the click.
    QTest::mouseClick(waiting->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return manager.isInQueue(next); }));
    ASSERT_TRUE(waitUntil([&] { return waiting->state() == RowState::Waiting; }));
    EXPECT_FALSE(manager.task(next)->isPaused);
    EXPECT_TRUE(waiting->queueTag()->isVisible());

    // A failed download is started again: it waits behind the running one.
    DownloadRow *failed = rowOf(QStringLiteral("gone.mkv"));
    ASSERT_EQ(failed->action(), Action::Retry);
    QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return manager.isInQueue(gone); }));
    ASSERT_TRUE(waitUntil([&] { return failed->state() == RowState::Waiting; }));
    // Starting again has to clear the old failure, or the row would keep its message while
    // waiting.
    EXPECT_FALSE(manager.task(gone)->failure().has_value());
    EXPECT_EQ(failed->statusText(), QString());
    // next.mp4 and gone.mkv both wait behind slow.mkv, which gives 2.
    EXPECT_EQ(page->queueTag()->text(), QStringLiteral("2 در صف"));
}

TEST_F(DownloadsScreenTest, DeletingOneDownloadAsksAndRemovesItsFileAndRecord) {
    loadEveryState();
    open(1400);
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 5; }));
    const QString zone = url(QStringLiteral("zone.mkv"));
    const QString file = path(QStringLiteral("The.Twilight.Zone.S01E05.480p.mkv"));

    // Esc answers no.
    QTest::mouseClick(rowOf(QStringLiteral("zone.mkv"))->deleteButton(), Qt::LeftButton);
    QDialog *question = dialog();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(text(question, "title"), QStringLiteral("تأیید حذف"));
    EXPECT_EQ(text(question, "message"),
              QStringLiteral("این عملیات فایل را نیز حذف خواهد کرد. آیا مطمئن هستید؟"));
    EXPECT_EQ(buttons(question).size(), 2);
    EXPECT_TRUE(buttons(question).contains(QStringLiteral("لغو")));
    EXPECT_TRUE(buttons(question).contains(QStringLiteral("حذف")));
    testsupport::saveShot(question, QStringLiteral("downloads_delete_question"));
    // Turns null when the dialog is destroyed. The test waits for that, so the second question
    // below cannot be confused with this one.
    QPointer<QDialog> watched = question;
    QTest::keyClick(question, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !watched; }));
    // A refused question must leave both halves of the download alone, the task in the queue and
    // the file on disk.
    EXPECT_NE(DownloadManager::instance().task(zone), nullptr);
    EXPECT_TRUE(QFile::exists(file));

    // Enter answers yes.
    QTest::mouseClick(rowOf(QStringLiteral("zone.mkv"))->deleteButton(), Qt::LeftButton);
    question = dialog();
    ASSERT_NE(question, nullptr);
    watched = question;
    QTest::keyClick(question, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !watched; }));
    // The row disappearing is the signal that the deletion has gone through; the task and the file
    // are then expected to be gone without a further wait.
    ASSERT_TRUE(waitUntil([&] { return rowOf(QStringLiteral("zone.mkv")) == nullptr; }));
    EXPECT_EQ(DownloadManager::instance().task(zone), nullptr);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(page->rows().size(), 4);
    // The record is polled separately, as the database may finish after the row is gone. Each
    // round reads the table again.
    ASSERT_TRUE(waitUntil([&] {
        for (const DownloadTaskModel &model : await(DatabaseHelper::instance().getAllTasks()))
            if (model.url == zone)
                return false;
        return true;
    }));
}

TEST_F(DownloadsScreenTest, GroupDeletionRemovesOnlyTheSelectedDownloadsThatAreShown) {
    loadEveryState();
    open(1400);
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 5; }));
    DownloadManager &manager = DownloadManager::instance();

    QTest::mouseClick(page->groupButton(), Qt::LeftButton);
    ASSERT_TRUE(page->selectionMode());
    EXPECT_FALSE(page->groupButton()->isVisible());
    EXPECT_TRUE(page->selectAllBox()->isVisible());
    EXPECT_EQ(page->selectAllBox()->text(), QStringLiteral("انتخاب همه"));
    EXPECT_EQ(page->deleteSelectedButton()->text(), QStringLiteral("حذف آیتم ها"));
    EXPECT_EQ(page->cancelSelectionButton()->text(), QStringLiteral("لغو"));
    // In selection mode each row trades its own delete button for a check box, so a single
    // deletion cannot be started from here.
    for (DownloadRow *row : page->rows()) {
        EXPECT_TRUE(row->selectBox()->isVisible());
        EXPECT_FALSE(row->deleteButton()->isVisible());
    }

    // Nothing selected: a notice, nothing deleted.
    QTest::mouseClick(page->deleteSelectedButton(), Qt::LeftButton);
    QDialog *notice = dialog();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(text(notice, "title"), QStringLiteral("حذف دستهجمعی"));
    EXPECT_EQ(text(notice, "message"), QStringLiteral("هیچ آیتمی انتخاب نشده است"));
    // A lone button, compared as a whole list: this is a notice and not a question that could be
    // refused.
    EXPECT_EQ(buttons(notice), QStringList{QStringLiteral("باشه")});
    answer(notice, "confirm");
    EXPECT_EQ(manager.activeDownloads().size(), 5);
    EXPECT_TRUE(page->selectionMode());

    // Select all, then one less: the box follows.
    QTest::mouseClick(page->selectAllBox(), Qt::LeftButton);
    // Includes the finished and the failed download, not just those still to be transferred.
    EXPECT_EQ(page->selection().size(), 5);
    for (DownloadRow *row : page->rows())
        EXPECT_TRUE(row->selectBox()->isChecked());
    waitForPosters();
    testsupport::saveShot(page.get(), QStringLiteral("downloads_selection"));
    // Taking out one row must clear the box for all, and putting it back must set it again,
    // without a click on that box.
    QTest::mouseClick(rowOf(QStringLiteral("slow.mkv"))->selectBox(), Qt::LeftButton);
    EXPECT_FALSE(page->selectAllBox()->isChecked());
    QTest::mouseClick(rowOf(QStringLiteral("slow.mkv"))->selectBox(), Qt::LeftButton);
    EXPECT_TRUE(page->selectAllBox()->isChecked());

    // Everything is selected, but only the paused ones are shown.
    QTest::mouseClick(page->optionButton(Option::Paused), Qt::LeftButton);
    ASSERT_EQ(page->rows().size(), 2);
    EXPECT_TRUE(page->selectAllBox()->isChecked());
    QTest::mouseClick(page->deleteSelectedButton(), Qt::LeftButton);
    QDialog *question = dialog();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(text(question, "title"), QStringLiteral("تأیید حذف"));
    EXPECT_EQ(text(question, "message"),
              QStringLiteral("این عملیات فایلها را نیز حذف خواهد کرد. آیا مطمئن هستید؟"));
    answer(question, "confirm");

    QStringList left;
    for (DownloadTask *task : manager.activeDownloads())
        left << task->url;
    // The hidden three survive although they were selected, and they keep their order.
    EXPECT_EQ(left, (QStringList{url(QStringLiteral("gone.mkv")), url(QStringLiteral("slow.mkv")),
                                 url(QStringLiteral("next.mp4"))}));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Nosferatu.1922.1080p.mp4"))));
    EXPECT_FALSE(page->selectionMode());
    // The whole selection is dropped with the mode, including the hidden downloads that were not
    // deleted. A later group deletion therefore starts from nothing.
    EXPECT_TRUE(page->selection().isEmpty());
    EXPECT_TRUE(page->groupButton()->isVisible());
    EXPECT_TRUE(page->showsEmpty()); // nothing paused is left
}

TEST_F(DownloadsScreenTest, ALongPressOnTheTitleDeletesEverythingAfterAsking) {
    loadEveryState();
    open(1400);
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 5; }));

    // A short press asks nothing.
    QTest::mouseClick(page->titleLabel(), Qt::LeftButton);
    // Pressed without a release, so the button stays down while dialog() waits, and the press
    // grows long in that time.
    QTest::mousePress(page->titleLabel(), Qt::LeftButton);
    QDialog *question = dialog();
    ASSERT_NE(question, nullptr);
    QTest::mouseRelease(page->titleLabel(), Qt::LeftButton);
    // One dialog in total: the short click before opened none, and letting go after the long press
    // does not add a second.
    ASSERT_EQ(page->findChildren<QDialog *>(QStringLiteral("confirmDialog")).size(), 1);
    EXPECT_EQ(text(question, "title"), QStringLiteral("تأیید حذف"));
    EXPECT_EQ(text(question, "message"),
              QStringLiteral("آیا مطمئن هستید که میخواهید تمام دانلودها را حذف کنید؟"));
    answer(question, "confirm");

    // Deletion goes on after the dialog has closed, so the empty view is awaited before the queue,
    // the table and the files are checked.
    ASSERT_TRUE(waitUntil([this] { return page->showsEmpty(); }));
    EXPECT_TRUE(DownloadManager::instance().activeDownloads().isEmpty());
    EXPECT_TRUE(await(DatabaseHelper::instance().getAllTasks()).isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Nosferatu.1922.1080p.mp4"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("The.Twilight.Zone.S01E05.480p.mkv"))));
    EXPECT_FALSE(page->queueTag()->isVisible());
}

TEST_F(DownloadsScreenTest, AnEmptyQueueShowsTheEmptyStateAndAnUncheckedDisk) {
    // Inserts nothing, but still resets the manager, so the page starts from the empty table of
    // this test.
    load({});
    open(1400);
    // No wait here: with no downloads the empty view has to be there as soon as the page is shown.
    ASSERT_TRUE(page->showsEmpty());
    QLabel *empty = page->emptyView()->findChild<QLabel *>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("لیست دانلود خالیه!"));
    // Without downloads the disk panel keeps its first values.
    EXPECT_EQ(page->gauge()->freeText(), QStringLiteral("در حال بررسی ..."));
    EXPECT_EQ(page->gauge()->percentText(), QStringLiteral("0%"));
    EXPECT_EQ(page->gauge()->face(), QStringLiteral("😖"));
    EXPECT_FALSE(page->queueTag()->isVisible());
    testsupport::saveShot(page.get(), QStringLiteral("downloads_empty"));
}

TEST_F(DownloadsScreenTest, TheDiskPanelShowsTheDiskOfTheFirstDownload) {
    writeFile(QStringLiteral("Show.S01E05.mkv"), 400);
    load({record(QStringLiteral("show.mkv"), QStringLiteral("Show.S01E05.mkv"), 400, 1000, true, false)});
    open(1400);
    // Reads the disks a second time with the program's own rules, for the same file the page looks
    // at. The result is empty if no disk was found, hence the check before it is used.
    const std::optional<DownloadListRules::DiskReading> expected = DownloadListRules::lootDisks(
        {path(QStringLiteral("Show.S01E05.mkv"))}, DownloadListRules::scanVolumes());
    ASSERT_TRUE(expected.has_value());
    DiskGauge *gauge = page->gauge();
    // Other programs write to the same disk meanwhile: a little drift is theirs.
    EXPECT_NEAR(gauge->target(), expected->usedPercent, 0.5);
    // Text and face are compared with the gauge's own target rather than with the second reading,
    // so drift between the two readings cannot make them differ.
    EXPECT_EQ(gauge->percentText(), DownloadListRules::percentLabel(gauge->target()));
    EXPECT_EQ(gauge->face(), DownloadListRules::faceFor(gauge->target()));
    // section() from index 1 drops the first word, so the part that may drift is left out and the
    // rest of the text must match.
    EXPECT_TRUE(gauge->freeText().endsWith(expected->freeText.section(QLatin1Char(' '), 1)));
    ASSERT_TRUE(waitUntil([gauge] { return gauge->shownValue() == gauge->target(); }));
}

TEST_F(DownloadsScreenTest, FinishedFilesOpenFromThePoster) {
    writeFile(QStringLiteral("Film.mkv"), 10);
    writeFile(QStringLiteral("Extras.zip"), 10);
    writeFile(QStringLiteral("Half.mkv"), 5);
    // The first two are finished, 10 of 10 bytes, and the last is half done. All three are marked
    // as films, so that flag cannot be what sets the archive apart.
    load({record(QStringLiteral("film.mkv"), QStringLiteral("Film.mkv"), 10, 10, true, true),
          record(QStringLiteral("extras.zip"), QStringLiteral("Extras.zip"), 10, 10, true, true),
          record(QStringLiteral("half.mkv"), QStringLiteral("Half.mkv"), 5, 10, true, true)});
    open(1400);
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 3; }));
    const struct {
        const char *file;
        QList<QUrl> opened;
    } cases[] = {
        {"film.mkv", {QUrl::fromLocalFile(path(QStringLiteral("Film.mkv")))}},
        {"extras.zip", {QUrl::fromLocalFile(folder->path())}}, // not media: its folder
        {"half.mkv", {}},                                      // not finished: nothing
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // The same receiver serves all cases, so it is emptied before each click. The comparison
        // covers the whole list, so a second opening would fail as well.
        opened.urls.clear();
        DownloadRow *row = rowOf(QString::fromLatin1(c.file));
        ASSERT_NE(row->poster(), nullptr);
        QTest::mouseClick(row->poster(), Qt::LeftButton);
        EXPECT_EQ(opened.urls, c.opened);
    }
}

TEST_F(DownloadsScreenTest, AHaltedQueueShowsItsMessageUntilADownloadIsResumed) {
    QDir().mkpath(path(QStringLiteral("chosen")));
    DownloadTaskModel lost =
        record(QStringLiteral("clip.mkv"), QStringLiteral("Clip.S01E02.mkv"), 0, 0, false, false);
    // Points into a folder that is never created. The record is not paused, so the queue tries it
    // without a click and runs into the missing folder.
    lost.filePath = path(QStringLiteral("missing/Clip.S01E02.mkv"));
    load({lost});
    open(1400);
    DownloadManager &manager = DownloadManager::instance();
    const QString message = DownloadFailure{DownloadFailure::Kind::FolderMissing, {}}.message();
    ASSERT_TRUE(waitUntil([&] { return page->showsHalt(); }));
    EXPECT_EQ(page->haltBanner()->text(), message);
    EXPECT_EQ(manager.haltMessage(), message);
    DownloadRow *row = rowOf(QStringLiteral("clip.mkv"));
    // The record was stored as not paused, so it is the halt that pauses it. Its row then offers
    // Continue and shows the same message as the banner.
    ASSERT_TRUE(waitUntil([&] { return row->state() == RowState::Paused; }));
    EXPECT_EQ(row->statusText(), message);
    EXPECT_EQ(row->action(), Action::Continue);
    waitForPosters();
    // The banner may be visible before it has been laid out; the wait keeps a squeezed one out of
    // the screenshot.
    ASSERT_TRUE(waitUntil([this] { return page->haltBanner()->width() > page->width() / 2; }));
    testsupport::saveShot(page.get(), QStringLiteral("downloads_halted"));

    // Continuing asks for a folder (the old one is gone) and lifts the halt.
    QStringList asked;
    const QString chosen = path(QStringLiteral("chosen"));
    // Answers at once with the prepared folder instead of opening a window. It holds its own copy
    // of chosen but refers to asked, which lives as long as the test body; TearDown() then removes
    // the picker.
    DownloadManager::setFolderPicker([&asked, chosen](QString title) -> QCoro::Task<std::optional<QString>> {
        asked << title;
        co_return std::optional<QString>(chosen);
    });
    QTest::mouseClick(row->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->showsHalt(); }));
    // The folder must be asked for exactly once, even though resuming also starts the queue again.
    EXPECT_EQ(asked.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return row->state() == RowState::Complete; }));
    // Only the folder is replaced: the file keeps its name and lands in the chosen directory.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("chosen/Clip.S01E02.mkv"))));
}

} // namespace

#include "downloads_screen_test.moc"
