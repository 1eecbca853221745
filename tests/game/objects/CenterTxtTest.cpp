/*
 * Follows the centre banner of a real game root through its timed run, frame by frame. A test
 * shows the banner through the root, advances the clock by whole frames, and compares what is then
 * drawn: the lettering's alpha, scale and filter, the flash's brightness and the band's height.
 * The frame counts rest on 60 frames a second, so 0.2 s is frame 12 and 2.1 s is frame 126.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/RootTestEnv.hpp"
#include "objects/CenterTxt.hpp"

namespace {

class CenterTxtTest : public RootTestEnv {
  protected:
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame();
        // Dropping the sounds logged while the root was made lets a test count only those the
        // banner plays.
        sound().clearLog();
    }
    CenterTxt& banner() { return *game().centerTxt(); }

    struct Look {
        bool visible;
        double alpha, scale, brightness, band;
        bool filtered;
    };
    // Scale is taken from the lettering's x axis alone, and band from the y axis, the one along
    // which the band opens and closes.
    Look look() {
        return {banner().visible(),
                banner().lettering()->alpha(),
                banner().lettering()->scaleX(),
                banner().flash()->brightness(),
                banner().band()->scaleY(),
                banner().lettering()->filter() != nullptr};
    }
};

TEST_F(CenterTxtTest, TheBandIsStretchedAcrossTheMiddle) {
    EXPECT_FALSE(banner().visible());
    EXPECT_DOUBLE_EQ(banner().band()->width(), CenterTxt::BAND_WIDTH);
    EXPECT_DOUBLE_EQ(banner().band()->height(), CenterTxt::BAND_HEIGHT);
    const auto bounds = banner().band()->getBounds(&banner());
    EXPECT_DOUBLE_EQ(bounds.x + bounds.width * 0.5, 0);
    EXPECT_DOUBLE_EQ(bounds.y + bounds.height * 0.5, 0);
    EXPECT_FALSE(banner().band()->touchable());
    EXPECT_FALSE(banner().lettering()->touchable());
}

// Grow and flash in 0.2 s, settle by 0.3 s, hold, shrink from 1.7 s, close the band from 1.9 s,
// gone at 2.1 s.
TEST_F(CenterTxtTest, TheVipBannerRunsItsStepsOnTime) {
    game().showCenterTxt(CenterTxt::TXT_VIP_LEVELUP);
    EXPECT_EQ(playsOf(SoundMgr::SOUND_TIER_UP), 1);
    EXPECT_EQ(banner().lettering()->currentFrame(), 0);
    struct Case {
        int frame;
        Look expected;
    };
    // Frames are counted from the call that shows the banner. A band of -1 is a marker, not a
    // scale: at frame 125, one before the end, the band need only still be above 0.
    const std::vector<Case> cases = {
        {0, {true, 0, 1, 1, 0, true}},
        {12, {true, 1, 2, 1, 1.2, true}},
        {18, {true, 1, 1.1, 0, 1.2, true}},
        {102, {true, 1, 1.1, 0, 1.2, true}},
        {114, {true, 0, 0.1, 0, 1.2, false}},
        {125, {true, 0, 0.1, 0, -1, false}},  // the band is closing (checked below)
        {126, {false, 0, 0.1, 0, 0, false}},
    };
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // Only the difference to the previous case is advanced: going from 18 to 102 runs 84
        // frames.
        frame(c.frame - at);
        at = c.frame;
        const Look now = look();
        EXPECT_EQ(now.visible, c.expected.visible);
        EXPECT_NEAR(now.alpha, c.expected.alpha, 1e-9);
        EXPECT_NEAR(now.scale, c.expected.scale, 1e-9);
        EXPECT_NEAR(now.brightness, c.expected.brightness, 1e-9);
        if (c.expected.band >= 0)
            EXPECT_NEAR(now.band, c.expected.band, 1e-9);
        else
            EXPECT_GT(now.band, 0);
        EXPECT_EQ(now.filtered, c.expected.filtered);
    }
}

// The second banner starts at frame 100 of the first, whose own end would fall 26 frames later. At
// 100 frames into the second run the banner must still be up and settled at 1.1, so the first
// run's hiding was dropped; 26 more frames reach the second run's own end at 126.
TEST_F(CenterTxtTest, AnotherBannerStartsOverAndOnlyTheLastOneHides) {
    game().showCenterTxt(CenterTxt::TXT_VIP_LEVELUP);
    frame(100);
    game().showCenterTxt(CenterTxt::TXT_VIP_LEVELUP);
    EXPECT_EQ(banner().lettering()->alpha(), 0);
    frame(100);
    EXPECT_TRUE(banner().visible());
    EXPECT_NEAR(banner().lettering()->scaleX(), 1.1, 1e-9);
    frame(26);
    EXPECT_FALSE(banner().visible());
}

}  // namespace
