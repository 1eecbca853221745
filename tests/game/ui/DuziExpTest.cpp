// One experience bar on the stage, stepped frame by frame: the climb level by level, its
// timing, and the bar kept inside itself whatever the totals say.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/RootTestEnv.hpp"
#include "platform/animation/Tween.hpp"
#include "ui/DuziExp.hpp"

namespace {

// Puts a single bar on the stage of a newly made game and counts the level-up sounds it plays. The
// sound log is emptied once the bar is in place, so levelUps() starts each test from zero.
class DuziExpTest : public RootTestEnv {
  protected:
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame(false, false);
        bar = std::make_shared<DuziExp>(0);
        stage().stage().addChild(bar);
        sound().clearLog();
    }
    void TearDown() override {
        // The bar leaves the stage and the fixture drops its pointer before the base class takes
        // the game down, the reverse of the order in SetUp().
        bar->removeFromParent(true);
        bar.reset();
        RootTestEnv::TearDown();
    }
    int levelUps() const { return plays(SoundMgr::SOUND_LEVELUP); }

    std::shared_ptr<DuziExp> bar;
};

// Table: 0, 100, 220, 380, 600 begin levels 1 to 5.
TEST_F(DuziExpTest, AClimbOverSeveralLevelsPlaysEachLevelUpApart) {
    bar->init(3, 1, 50, 400);
    EXPECT_EQ(bar->portrait().currentFrame(), 3);
    EXPECT_EQ(bar->levelNum().num(), 1);
    EXPECT_DOUBLE_EQ(bar->barRatio(), 0.5) << "the start fill at once";
    EXPECT_FALSE(bar->levelUpImg().visible());
    // Level-ups at 0.1 s + 0.32 s (frame 26), then every 20 frames.
    std::vector<int> at;
    for (int f = 1; f <= 120; ++f) {
        // Reading the count on both sides of a single frame dates each level-up. Two in one frame
        // would add one entry and fail the comparison below.
        const int before = levelUps();
        frame();
        if (levelUps() > before) at.push_back(f);
    }
    EXPECT_EQ(at, (std::vector<int>{26, 46, 66}));
    EXPECT_EQ(bar->tLv(), 4);
    EXPECT_EQ(bar->levelNum().num(), 4);
    EXPECT_EQ(bar->sExp(), 400);
    EXPECT_EQ(bar->tExp(), 0);
    EXPECT_NEAR(bar->barRatio(), 20.0 / 220.0, 1e-9) << "the remainder at the new level";
    EXPECT_TRUE(bar->levelUpImg().visible());
    EXPECT_DOUBLE_EQ(bar->levelUpImg().alpha(), 1);
    EXPECT_FALSE(platform::Tween::isTweening(bar)) << "the climb has ended";
}

TEST_F(DuziExpTest, TheFillIsKeptInsideTheBar) {
    struct Case {
        const char* name;
        int level, start, end;
        double startRatio, endRatio;
        int endLevel, levelUps;
    };
    // A fill is (total - level start) / level width, held to 0..1. Level 3 spans 220 to 380, so
    // 230 gives 10 / 160 and 100 gives 0. Level 60 begins at 655980 + 34320 = 690300, so 730000
    // lies past its end at 725800 and gives 1.
    const std::vector<Case> cases = {
        {"no gain", 2, 160, 160, 0.5, 0.5, 2, 0},
        {"a server total below the start", 3, 230, 100, 10.0 / 160, 0, 3, 0},
        {"a start below its level", 3, 100, 150, 0, 0, 3, 0},
        {"level 60 keeps its start fill", 60, 700000, 710000, 9700.0 / 35500, 9700.0 / 35500, 60, 0},
        {"level 60 past the table's end", 60, 730000, 740000, 1, 1, 60, 0},
        {"reaching level 60 ends empty", 59, 680000, 800000, (680000.0 - 655980) / 34320, 0, 60, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sound().clearLog();
        bar->init(0, c.level, c.start, c.end);
        EXPECT_NEAR(bar->barRatio(), c.startRatio, 1e-9);
        frame(200);
        EXPECT_NEAR(bar->barRatio(), c.endRatio, 1e-9);
        EXPECT_GE(bar->barRatio(), 0);
        EXPECT_LE(bar->barRatio(), 1);
        EXPECT_EQ(bar->tLv(), c.endLevel);
        EXPECT_EQ(levelUps(), c.levelUps);
    }
}

// A bar given a new climb drops the one running: never two climbs on one bar.
TEST_F(DuziExpTest, ANewInitDropsTheRunningClimb) {
    bar->init(0, 1, 0, 600);
    frame(30);
    EXPECT_EQ(levelUps(), 1);
    bar->init(0, 1, 0, 100);
    frame(200);
    // The log is not cleared between the climbs, so 2 is one level-up from each. The first climb
    // had three more to come on its way to 600, and any of them would raise the count.
    EXPECT_EQ(levelUps(), 2) << "the second climb's one level";
    EXPECT_EQ(bar->tLv(), 2);
    EXPECT_DOUBLE_EQ(bar->barRatio(), 0);

    bar->init(0, 1, 0, 600);
    frame(30);
    bar->stop();
    sound().clearLog();
    frame(200);
    EXPECT_EQ(levelUps(), 0);
}

}  // namespace
