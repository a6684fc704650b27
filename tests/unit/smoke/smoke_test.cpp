/*
 * Checks that a bundled icon exists and that loading the fonts yields the expected family name.
 */
#include "ui/resources/assets.h"
#include <QFile>
#include <gtest/gtest.h>
TEST(Assets, BundledFontsAndIconsArePresent) {
    EXPECT_TRUE(QFile::exists(Assets::path("assets/images/eye_off.svg")));
    Assets::loadFonts();
    EXPECT_EQ(Assets::persianFamily(), "Vazirmatn");
}
