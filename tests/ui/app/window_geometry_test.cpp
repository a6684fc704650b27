/*
 * Covers two sides of window placement: fitting a saved frame into a given screen, which needs no
 * window, and the round trip through local storage, where a second window takes up the geometry
 * the first one left.
 */
#include "ui/app/window_geometry_memory.h"

#include "core/store/local_storage_core.h"
#include "test_support.h"

#include <QWidget>
#include <gtest/gtest.h>

using testsupport::await;
using testsupport::waitUntil;

TEST(WindowGeometryMemory, ASavedFrameIsFittedIntoTheScreenAsItIsNow) {
    const QRect screen(0, 0, 1366, 728); // a laptop with a panel at the bottom
    const QSize minimum(1266, 712);
    const struct {
        QRect saved;
        QRect expected;
    } cases[] = {
        {{40, 10, 1280, 715}, {40, 10, 1280, 715}},      // fits: unchanged
        {{-300, -50, 1300, 720}, {0, 0, 1300, 720}},     // above and left of the screen
        {{2500, 900, 1300, 720}, {66, 8, 1300, 720}},    // on a screen that has gone
        {{10, 10, 2000, 1400}, {0, 0, 1366, 728}},       // larger than this screen
        {{10, 10, 400, 300}, {10, 10, 1266, 712}},       // below the minimum
    };
    // The frame from the vanished screen keeps its size and moves to the furthest place where it
    // still fits: x = 1366 - 1300 = 66, y = 728 - 720 = 8.
    for (const auto &c : cases)
        EXPECT_EQ(WindowGeometryMemory::fitted(c.saved, screen, minimum), c.expected) << c.saved.x();
}

TEST(WindowGeometryMemory, TheNextRunOpensWhereThisOneWasLeft) {
    // A frame left in the store by an earlier test would otherwise be restored into `first`.
    await(LocalStorageCore().save(WindowGeometryMemory::storeKey, nullptr));
    QWidget first;
    first.setMinimumSize(200, 150);
    first.setGeometry(20, 30, 300, 200);
    first.show();
    WindowGeometryMemory memory(&first);
    await(memory.restore());
    first.setGeometry(60, 70, 320, 240);
    // The save follows the move without a call from here, so the store is polled. is_object()
    // comes first because value() throws on anything but an object, such as the null saved above.
    ASSERT_TRUE(waitUntil([&] {
        const nlohmann::ordered_json saved = await(LocalStorageCore().read(WindowGeometryMemory::storeKey));
        return saved.is_object() && saved.value("w", 0) == 320;
    }));

    QWidget second;
    second.setMinimumSize(200, 150);
    second.show();
    WindowGeometryMemory next(&second);
    await(next.restore());
    EXPECT_EQ(second.geometry().size(), QSize(320, 240));
    EXPECT_EQ(second.geometry().topLeft(), QPoint(60, 70));
}
