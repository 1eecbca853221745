#include "game/screens/StageTestEnv.hpp"
#include "util/Lang.hpp"

namespace {

// The stage map's states as pictures, for looking at.
class InStageSnapshotTest : public StageTestEnv {
  protected:
    void SetUp() override {
        StageTestEnv::SetUp();
        Lang::set("en");
    }
};

TEST_F(InStageSnapshotTest, TheMapTheOverlayAndTheFirstClearTimeline) {
    // A and B whole: three cards open, the rest locked.
    progress("1111110000000000");
    enterMap();
    frame(80);
    shot("stage_map");
    tapOn(card(1).stageImg());
    frame(31);
    shot("stage_overlay");  // B: Normal, Hard and Very Hard cleared
    map().disposeTemporarily();

    progress("1111111000000000");
    enterMap();
    frame(80);
    tapOn(card(2).stageImg());
    frame(31);
    shot("stage_overlay_locks");  // C: Normal cleared, Hard open, Very Hard locked
    map().disposeTemporarily();

    // The first clear of Very Hard on E: the star, then F opening under the burst.
    progress(std::string(15, '1') + "0");
    marker("E", 2);
    enterMap();
    frame(56);
    shot("stage_first_clear_star");
    frame(140 - 56);
    shot("stage_first_clear_padlock");
    frame(200 - 140);
    shot("stage_first_clear_burst");
    frame(260 - 200);
    shot("stage_first_clear_open");
}

TEST_F(InStageSnapshotTest, TheWideStage) {
    dropGame();
    makeGame(true, false);
    wire();
    Lang::set("ko");
    progress(std::string(16, '1'));
    enterMap();
    frame(80);
    shot("stage_map_wide_ko");
}

}  // namespace
