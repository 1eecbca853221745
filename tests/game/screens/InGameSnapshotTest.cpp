#include "game/screens/BaseTestEnv.hpp"
#include "support/HeadlessStage.hpp"
#include "util/Lang.hpp"

namespace {

// The base screen's views and the top bar as pictures, for looking at.
class InGameSnapshotTest : public BaseTestEnv {
  protected:
    void SetUp() override {
        BaseTestEnv::SetUp();
        Lang::set("en");
        DataMgr& d = DataMgr::getInstance();
        d.setTopBar(game().topInter().get());
        d.setGold(123456);
        d.setJewel(789);
        d.setEnergy(4321);
        d.setTierData(3, 2048, 0, 0, 0, "N", "N");
        SaveMgr::getInstance().setNick("Rexy");
    }
};

TEST_F(InGameSnapshotTest, EachViewOfTheBaseScreen) {
    enterBase();
    frame(20);
    shot("base_entrance");  // menus and top bar still away
    frame(STAGE_IN_FRAMES + 31);
    answerAll();
    shot("base_main");
    base().setInterface(InGame::INTER_EQP);
    frame(31);
    shot("base_eqp");  // the camera on the equipment side, the bar in mode 1
    base().setInterface(InGame::INTER_DEV);
    frame(31);
    shot("base_lab");  // the shared backdrop borrowed
    tapOn(bar().mainRealBtn());
    frame(31);
    tapButton("startBtn");
    frame(40);
    shot("base_battle_start");
    EXPECT_TRUE(base().isDrawn());
}

TEST_F(InGameSnapshotTest, TheMainViewInKoreanAndJapanese) {
    for (const char* lang : {"ko", "ja"}) {
        SCOPED_TRACE(lang);
        TearDown();
        SetUp();
        Lang::set(lang);
        enterToMenus();
        shot(std::string("base_main_") + lang);
        EXPECT_EQ(base().button("startBtn")->text(),
                  std::string(lang) == "ko" ? "스테이지 전투" : "ステージバトル");
    }
}

}  // namespace
