#include <gtest/gtest.h>

#include "game/MainTestEnv.hpp"

namespace {

using MainSnapshotTest = MainTestEnv;

unsigned channel(unsigned argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// The start logo covers the whole screen on the native layer, over the empty stage; once the
// root has taken over it whitens and is gone.
TEST_F(MainSnapshotTest, TheStartLogoThenTheTitle) {
    startMain(1280, 720);
    frame(30);
    screen().draw();
    ASSERT_TRUE(framework().snapshot(testsupport::outputDir() / "startup_logo.png"));
    // Stretched over the screen: its frame colour reaches the corners, not the black stage.
    unsigned corner = screen().pixel(2, 2);
    EXPECT_GT(channel(corner, 16) + channel(corner, 8) + channel(corner, 0), 20u);
    unsigned middle = screen().pixel(640, 300);
    EXPECT_NE(middle & 0xFFFFFF, 0u);

    while (!main().handedOver()) frame();
    frame(9);
    screen().draw();
    ASSERT_TRUE(framework().snapshot(testsupport::outputDir() / "startup_fade.png"));
    unsigned fading = screen().pixel(2, 2);
    EXPECT_GT(channel(fading, 0), channel(corner, 0));

    frame(30);
    screen().draw();
    ASSERT_TRUE(framework().snapshot(testsupport::outputDir() / "startup_title.png"));
    EXPECT_FALSE(main().logo());
}

}  // namespace
