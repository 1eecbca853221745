/*
 * Plays the lab's tabs, an item draw and an enhancement with prepared server replies, and takes a
 * picture at chosen moments. Waits are counted on from the previous picture at 60 frames a second,
 * so changing one shifts the later moments of the same reveal.
 */
#include <string>

#include "game/screens/BaseTestEnv.hpp"
#include "support/HeadlessStage.hpp"
#include "util/Lang.hpp"

namespace {

// The lab's three tabs and the reveals' moments as pictures, for looking at.
class InGameRevealSnapshotTest : public BaseTestEnv {
  protected:
    void SetUp() override {
        BaseTestEnv::SetUp();
        Lang::set("en");
        DataMgr& d = DataMgr::getInstance();
        d.setTopBar(game().topInter().get());
        d.setGold(123456);
        d.setJewel(789);
        d.setEnergy(4321);
        d.setSlotEqp(50);
        d.setSkillLv(1, 4);
        SaveMgr::getInstance().setNick("Rexy");
        DuziMgr::getInstance().getMyDuziData()->setDuziUpLv(0, 8);
        DuziMgr::getInstance().getMyDuziData()->setDuziUpLv(1, 23);
        enterToMenus();
    }
    static nlohmann::json item(int idx, const std::string& code) {
        return {{"idx", idx}, {"code", code}, {"duzi_code", "D0001"},
                {"exp", 0},   {"att", 30},    {"def", 0},
                {"sta", 0},   {"spd", 4},     {"ctd", 0},
                {"ctp", 6}};
    }
};

TEST_F(InGameRevealSnapshotTest, TheLabsTabs) {
    tapButton("devBtn");
    frame(40);
    shot("lab_duzi");
    GameDevInter& lab = *base().getDevInter();
    tapOn(*lab.tabButton(GameDevInter::ROW_SKILL));
    frame(2);
    shot("lab_skill");  // the napalm count at its cap
    tapOn(*lab.tabButton(GameDevInter::ROW_POWER));
    frame(2);
    shot("lab_power");
    // Energy goes up from the fixture's 4321 before the tap; the reply's 98000 then stands for a
    // cost of 2000.
    DataMgr::getInstance().setEnergy(100000);
    tapOn(*lab.slots(GameDevInter::ROW_POWER)[0]);
    answer("TRUE",
           {{"d_idx", 0}, {"d_lv", 1}, {"user_gold", 123456}, {"user_jewel", 789}, {"user_energy", 98000}});
    frame(6);
    shot("lab_power_upgraded");  // the completion glow
    EXPECT_EQ(lab.cardLevel(GameDevInter::ROW_POWER, 0), 1);
}

TEST_F(InGameRevealSnapshotTest, ADrawRevealAndAnEnhancement) {
    base().setInterface(InGame::INTER_SHOP, GameShopInter::SELECT_DRAW_E);
    frame(31);
    net().buyEqp("eqp_j5");
    answer("TRUE", {{"item_list", {item(41, "HS11"), item(42, "BB21")}}, {"buy_type", "eqp_j5"}});
    frame(30);
    shot("reveal_draw_box");
    // Frame 130 of the reveal falls after the white flash begins at 1.5 s, and frame 190 after the
    // first item appears at 3.0 s.
    frame(100);
    shot("reveal_draw_flash");
    frame(60);
    shot("reveal_draw_item_s");
    // This reaches frame 238, past the 228 at which a tap is accepted; an earlier tap would do
    // nothing.
    frame(48);
    stage().tap(400, 240);
    frame(40);
    shot("reveal_draw_item_b");

    // Each round waits out the 48 frames before an item takes its tap; the tap on the last item
    // leaves the draw view and ends the loop.
    while (base().getNowInter() == InGame::INTER_DRAW) {
        frame(48);
        stage().tap(400, 240);
    }
    auto target = EqpMgr::getInstance().getEqpDataByIdx(0, 41);
    ASSERT_TRUE(target);
    base().setInterface(InGame::INTER_EQP);
    frame(31);
    // Two levels and a third of the next.
    EqpData scratch(0, "HS11", 0, 0, 0, 0, 0, 0, 0, 0);
    int gained = 0;
    for (int level = 0; level < 2; ++level) {
        // The need is read again after each gain because it belongs to the level the scratch copy
        // has reached.
        const int need = EqpMgr::getExpForLvup(scratch);
        scratch.incExp(need);
        gained += need;
    }
    gained += EqpMgr::getExpForLvup(scratch) / 3;
    net().upgEqp(*target, {EqpMgr::getInstance().getEqpDataByIdx(0, 42)}, 100, gained);
    // The draw's quest update waits before it.
    answerId(fake().pendingIds().back(), "TRUE",
             {{"succ_mode", "GREAT"},
              {"upg_idx", 41},
              {"upg_exp", gained},
              {"mat_idx_list", {42}},
              {"user_gold", 9000},
              {"maxUpg", 2}});
    // The pictures fall on frames 90, 156, 216 and 276: the result comes at 150, and the level
    // steps start at 192, 18 frames apart.
    frame(90);
    shot("reveal_upg_particles");
    frame(66);
    shot("reveal_upg_result");
    frame(60);
    shot("reveal_upg_steps");  // level 3 on the way
    frame(60);
    shot("reveal_upg_done");
    EXPECT_EQ(base().getNowInter(), InGame::INTER_UPG);
    EXPECT_EQ(base().tempUpgItem()->lv(), 3);
}

}  // namespace
