/*
 * Checks how a movie clip chooses its texture from a list of frames, and what it keeps when given
 * an index, rate or list it cannot use.
 */
#include <gtest/gtest.h>

#include "platform/display/MovieClip.hpp"

using namespace platform;

TEST(MovieClip, PicksFramesByIndexAndClampsOutsideTheList) {
    std::vector<TexturePtr> frames{Texture::sizeOnly(10, 10), Texture::sizeOnly(20, 10),
                                   Texture::sizeOnly(30, 10)};
    MovieClip clip(frames, 24);
    EXPECT_EQ(clip.numFrames(), 3);
    EXPECT_EQ(clip.currentFrame(), 0);
    EXPECT_EQ(clip.texture(), frames[0]);
    EXPECT_DOUBLE_EQ(clip.fps(), 24);

    struct Case {
        int asked, shown;
    };
    // An index past either end shows the nearest frame: 7 gives the last, 2, and -3 gives the
    // first, 0.
    for (Case c : {Case{2, 2}, Case{1, 1}, Case{7, 2}, Case{-3, 0}}) {
        SCOPED_TRACE(c.asked);
        clip.setCurrentFrame(c.asked);
        EXPECT_EQ(clip.currentFrame(), c.shown);
        EXPECT_EQ(clip.texture(), frames[size_t(c.shown)]);
    }
}

TEST(MovieClip, RefusesAFrameRateThatIsNotPositive) {
    MovieClip clip({Texture::sizeOnly(1, 1)}, 0);
    // A rate of 0 at construction falls back to 12, while a bad rate set later leaves the previous
    // one in force.
    EXPECT_DOUBLE_EQ(clip.fps(), 12);
    clip.setFps(30);
    clip.setFps(-1);
    EXPECT_DOUBLE_EQ(clip.fps(), 30);
}

TEST(MovieClip, WithoutFramesShowsNothing) {
    MovieClip clip({});
    EXPECT_EQ(clip.numFrames(), 0);
    clip.setCurrentFrame(3);
    // With no frames the index stays at 0 and there is no texture to take a size from.
    EXPECT_EQ(clip.currentFrame(), 0);
    EXPECT_EQ(clip.texture(), nullptr);
    EXPECT_DOUBLE_EQ(clip.width(), 0);
}
