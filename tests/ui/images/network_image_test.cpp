/*
 * Drives NetworkImage widgets and the ImageLoader they share against a loopback server, from the
 * address through the request and the decoding to the picture shown. The request log of the server
 * tells whether a picture came from the network or from a cache. The server is new for each test,
 * but the loader is a single instance whose caches and memory limit outlast a test. Tests that
 * count requests therefore use poster addresses of their own, and the one that changes the limit
 * puts it back.
 */
#include "image_fixtures.h"
#include "test_support.h"
#include "ui/controls/image_loader.h"
#include "ui/controls/network_image.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Counts exact matches of the request target; each comparison adds 0 or 1.
int requestsFor(const LoopbackHttpServer &server, const QByteArray &target) {
    int n = 0;
    for (const auto &r : server.requests())
        n += r.target == target;
    return n;
}

// Includes subfolders, since a disk cache may spread its files over several levels. A folder that
// does not exist counts as 0.
qint64 filesUnder(const QString &dir) {
    qint64 n = 0;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

class NetworkImageTest : public ::testing::Test {
protected:
    // As a fixture member it outlives the widgets in the test body, and its log starts empty for
    // each test.
    LoopbackHttpServer server{&imagefixtures::serve};

    // The size is set before the source, so the first decoding is already for the size the test
    // asks for.
    std::unique_ptr<NetworkImage> shown(const QString &url, QSize size = QSize(150, 220)) {
        auto image = std::make_unique<NetworkImage>();
        image->resize(size);
        image->setSource(url);
        image->show();
        return image;
    }
};

TEST_F(NetworkImageTest, APosterIsDecodedAtTheShownSizeTimesThePixelRatio) {
    auto image = shown(server.url("/poster/1.jpg"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return image->isLoaded() || image->hasFailed(); }));
    ASSERT_TRUE(image->isLoaded());
    const qreal dpr = image->devicePixelRatioF();
    // To cover 150 x 220, the 600 x 900 poster is scaled by 0.25, the larger of 150/600 and
    // 220/900. That gives 150 x 225, and the five spare rows are cropped.
    EXPECT_EQ(image->image().size(), (QSizeF(150, 220) * dpr).toSize())
        << "cropped to cover, not the 600 x 900 original";

    // Shown larger, it is decoded again for the new size.
    image->resize(300, 300);
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return image->image().size() == (QSizeF(300, 300) * dpr).toSize(); }));

    // Contain takes the smaller factor: in 300 x 300 that is 300/900, so the poster becomes 200 x
    // 300.
    image->setFit(NetworkImage::Fit::Contain);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return image->image().size() == (QSizeF(200, 300) * dpr).toSize();
    })) << "contained: the poster's 2:3 shape inside the square";
}

TEST_F(NetworkImageTest, AddressesThatGiveNoImageShowTheErrorSymbol) {
    const std::vector<std::pair<const char *, QString>> cases = {
        {"404", server.url("/missing")},
        {"not an image", server.url("/text")},
        {"empty address", QString()},
        {"not http", QStringLiteral("file:///etc/passwd")},
    };
    for (const auto &[name, url] : cases) {
        SCOPED_TRACE(name);
        auto image = shown(url);
        // Waits for either outcome, so a picture that loads by mistake fails the next check at
        // once instead of running into the timeout.
        ASSERT_TRUE(testsupport::waitUntil([&] { return image->isLoaded() || image->hasFailed(); }));
        EXPECT_TRUE(image->hasFailed());
        // The symbol is pink: some pixel of the picture has the error colour.
        const QImage picture = image->grab().toImage();
        bool pink = false;
        for (int y = 0; y < picture.height() && !pink; ++y)
            for (int x = 0; x < picture.width() && !pink; ++x) {
                const QColor c = picture.pixelColor(x, y);
                // The ranges leave room for smoothed edges; one matching pixel ends both loops.
                pink = c.red() > 200 && c.green() < 110 && c.blue() > 90 && c.blue() < 160;
            }
        EXPECT_TRUE(pink);
    }
}

TEST_F(NetworkImageTest, WidgetsWithTheSameAddressShareOneRequestAndAGoneWidgetIsSkipped) {
    const QString url = server.url("/poster/shared.jpg");
    auto first = shown(url);
    auto second = shown(url, QSize(100, 100));
    auto doomed = shown(url, QSize(80, 80));
    // Let all three ask, then drop one before the answer is read.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !server.requests().isEmpty(); }));
    // The request is already at the server, so the loader has to cope with a waiting widget that
    // is gone when the answer comes.
    doomed.reset();
    ASSERT_TRUE(testsupport::waitUntil([&] { return first->isLoaded() && second->isLoaded(); }));
    // The widgets differ in size, yet one download serves them: each decodes the shared answer for
    // itself, as the next check shows for 100 x 100.
    EXPECT_EQ(requestsFor(server, "/poster/shared.jpg"), 1);
    EXPECT_EQ(second->image().size(), (QSizeF(100, 100) * second->devicePixelRatioF()).toSize());

    // A later widget is served from memory without a request.
    auto third = shown(url);
    ASSERT_TRUE(testsupport::waitUntil([&] { return third->isLoaded(); }));
    EXPECT_EQ(requestsFor(server, "/poster/shared.jpg"), 1);
}

TEST_F(NetworkImageTest, ClearCacheEmptiesTheDiskCache) {
    auto image = shown(server.url("/poster/disk.jpg"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return image->isLoaded(); }));
    ImageLoader &loader = ImageLoader::instance();
    // The file may be written after the picture is shown, so loaded alone does not mean stored.
    ASSERT_TRUE(testsupport::waitUntil([&] { return filesUnder(loader.diskCacheFolder()) > 0; }));
    // Checked before clearing, because clearCache() deletes what is in this folder and it has to
    // be the one set for the test run.
    EXPECT_TRUE(loader.diskCacheFolder().startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
    loader.clearCache();
    EXPECT_EQ(filesUnder(loader.diskCacheFolder()), 0);
    EXPECT_EQ(loader.memoryUsed(), 0);

    // After clearing, the picture is fetched afresh.
    auto again = shown(server.url("/poster/disk.jpg"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return again->isLoaded(); }));
    // A second request proves that neither the memory nor the disk still held the picture.
    EXPECT_EQ(requestsFor(server, "/poster/disk.jpg"), 2);
}

TEST_F(NetworkImageTest, DecodedImagesInMemoryStayUnderTheirByteBound) {
    ImageLoader &loader = ImageLoader::instance();
    const qint64 before = loader.memoryLimit();
    // One image takes 150 x 220 x 4 = 132,000 bytes at pixel ratio 1. Forty of them need about 5.3
    // million, well over this bound, so the loader has to drop some.
    const qint64 bound = 2 * 1024 * 1024; // about fifteen 150 x 220 images
    loader.setMemoryLimit(bound);
    std::vector<std::unique_ptr<NetworkImage>> images;
    for (int i = 0; i < 40; ++i)
        images.push_back(shown(server.url(QStringLiteral("/poster/m%1.jpg").arg(i))));
    // All forty must be loaded at the same moment, so a widget keeps its picture even when the
    // cache has let it go.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return std::all_of(images.begin(), images.end(), [](const auto &w) { return w->isLoaded(); });
    }));
    EXPECT_LE(loader.memoryUsed(), bound);
    EXPECT_GT(loader.memoryUsed(), bound / 2) << "the cache is used, not emptied";
    // The loader is shared by the whole process, so the old limit must return for later tests.
    loader.setMemoryLimit(before);
}

} // namespace
