// Pictures of the pre-battle screen's states, for the eye, with a few checks that the parts are
// drawn from their frames.
#include <gtest/gtest.h>

#include "game/ui/ArenaReadyTestEnv.hpp"

namespace {

class ArenaReadySnapshotTest : public ArenaReadyTestEnv {
  protected:
    void snap(const std::string& name) {
        stage().draw();
        ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / name));
    }
    static bool checker(unsigned p) {
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 40 && (p & 0xFF) > 200;
    }
};

TEST_F(ArenaReadySnapshotTest, StageAndArenaScreens) {
    DataMgr::getInstance().setJewel(100);
    openStage();
    tapOn(ready().buffBtn(0));
    BuffMgr::getInstance().setShopBuff(2, BuffMgr::BUFF_IN_USE);
    ready().updateBuffBtn();
    frame(30);
    snap("ready_stage_open.png");
    EXPECT_FALSE(checker(stage().pixel(650, 400)));
    tapOn(ready().battleBtn());
    carry();
    frame(40);
    snap("ready_stage_vs.png");
    arena().disposeTemporarily();

    mVideoReady = false;
    SaveMgr::getInstance().setNick("<b>Rexy</b>");
    openArena();
    frame(30);
    snap("ready_arena_open.png");
    tapOn(ready().battleBtn());
    carry();
    frame(12);
    snap("ready_arena_reveal.png");
    frame(40);
    snap("ready_arena_vs.png");
    EXPECT_EQ(warningsAbout("placeholder"), 0);
}

// The Japanese and Korean texts and pictures of the stage screen.
TEST_F(ArenaReadySnapshotTest, StageScreenInJapaneseAndKorean) {
    for (const char* lang : {"ja", "ko"}) {
        Lang::set(lang);
        openStage();
        frame(30);
        snap(std::string("ready_stage_") + lang + ".png");
        arena().disposeTemporarily();
    }
    Lang::reset();
    EXPECT_EQ(warningsAbout("placeholder"), 0);
}

}  // namespace
