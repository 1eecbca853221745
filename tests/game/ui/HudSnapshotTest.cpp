#include <gtest/gtest.h>

#include <string>

#include "game/ui/HudTestEnv.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "objects/arena/ComboObj.hpp"
#include "platform/random/Random.hpp"

namespace {

// The battle screen mid-fight with its HUD: both bars, numbers over the fighters, a combo.
class HudSnapshotTest : public HudTestEnv {
  protected:
    void snapshot(const std::string& name) {
        stage().draw();
        ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / name));
    }
    // On the ground of the battle world, 300 px apart, both in the camera's view.
    void placeFighters() {
        me().setPosition(-130, 0);
        foe().setPosition(170, 0);
    }
};

TEST_F(HudSnapshotTest, ArenaFightWithBarsNumbersAndACombo) {
    arenaBattle();
    placeFighters();
    platform::Random::cosmetic().seed(7);
    // The player lands four blows, one of them critical; the enemy lands one.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(foe().damageAttack("N", 150 + 40 * i, list("push"), 0));
    ASSERT_TRUE(foe().damageAttack("CR", 420, list("push"), 0));
    ASSERT_TRUE(me().damageAttack("N", 260, list("push"), 0));
    arena().damageSpObj()->show(ADamageSpObj::DAMAGE_MISS, me().x(), me().y() - 160);
    // A dash used a while ago, the bomb just thrown and the gauge lit past half.
    state().useMySkill(ArenaMgr::SKILL_DASH, 240);
    bot().skillBtn(ArenaMgr::SKILL_DASH)->setMask(1);
    while (state().getDuziPowerLevel(true) == 0) state().incDuziPower(true, 1);
    state().incDuziPower(false, 3);
    for (int i = 0; i < 20; ++i) {
        state().enterHandler();
        bot().enterHandler();
        top().enterHandler();
        arena().damageSpObj()->enterHandler();
        step(1.0 / 60);
    }
    ASSERT_TRUE(arena().myComboObj().visible());
    EXPECT_EQ(arena().myComboObj().combo(), 4);
    snapshot("hud_arena_fight.png");
}

TEST_F(HudSnapshotTest, StageFightWithOneBarASide) {
    stageBattle();
    placeFighters();
    ASSERT_TRUE(foe().damageAttack("N", 500, list("push"), 0));
    ASSERT_TRUE(foe().damageAttack("N", 300, list("push"), 0));
    step(0.6);
    snapshot("hud_stage_fight.png");
}

}  // namespace
