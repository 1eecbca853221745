#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/HudTestEnv.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ComboObj.hpp"
#include "platform/animation/Tween.hpp"
#include "util/StageMetrics.hpp"

namespace {

using ComboObjTest = HudTestEnv;

TEST_F(ComboObjTest, BothCountersStandInPlaceOverTheWorld) {
    stageBattle(false);
    EXPECT_EQ(arena().myComboObj().x(), 130);
    EXPECT_EQ(arena().enComboObj().x(), 640 + 2 * StageMetrics::WIDTH_FIX());
    EXPECT_EQ(arena().myComboObj().y(), 150);
    EXPECT_EQ(arena().myComboObj().parent(), &arena());
    EXPECT_GT(arena().getChildIndex(&arena().myComboObj()), arena().getChildIndex(arena().duziSp()));
    EXPECT_FALSE(arena().myComboObj().visible());
    EXPECT_EQ(arena().myComboObj().numObj()->digits(), 3);
}

// The first hit counts without showing; the second shows 2 popping from 1.2 to 1 in 0.1 s.
TEST_F(ComboObjTest, ShownFromTheSecondHitWithAPop) {
    stageBattle(false);
    ComboObj& combo = arena().myComboObj();
    combo.incCombo();
    EXPECT_EQ(combo.combo(), 1);
    EXPECT_FALSE(combo.visible());
    combo.incCombo();
    EXPECT_TRUE(combo.visible());
    EXPECT_EQ(combo.numObj()->num(), 2);
    EXPECT_DOUBLE_EQ(combo.numObj()->scaleX(), 1.2);
    step(5.0 / 60);
    EXPECT_GT(combo.numObj()->scaleX(), 1);
    step(1.0 / 60);
    EXPECT_DOUBLE_EQ(combo.numObj()->scaleX(), 1);
}

// About 60 opaque updates after the last hit, a fade over the next 7, hidden at the 67th; five
// times as long in the slow motion. The next hit then starts again at 1, hidden.
TEST_F(ComboObjTest, TimeOutAtSpeedOneAndInTheSlowMotion) {
    stageBattle(false);
    for (const double speed : {1.0, 0.2}) {
        SCOPED_TRACE(speed);
        ComboObj& combo = arena().myComboObj();
        combo.setSpeedMul(speed);
        combo.incCombo();
        combo.incCombo();
        const int hiddenAt = speed == 1.0 ? 67 : 334;
        int update = 0;
        while (combo.visible() && update < 1000) {
            combo.enterHandler();
            ++update;
            if (update == 59 * (speed == 1.0 ? 1 : 5)) {
                EXPECT_DOUBLE_EQ(combo.alpha(), 1);
            }
        }
        EXPECT_EQ(update, hiddenAt);
        EXPECT_EQ(combo.combo(), 0);
        combo.incCombo();
        EXPECT_EQ(combo.combo(), 1);
        EXPECT_FALSE(combo.visible());
        for (int i = 0; i < 400; ++i) combo.enterHandler();
    }
}

TEST_F(ComboObjTest, ResetLeavesTheOldNumberShowingTheNextHitShowsOne) {
    stageBattle(false);
    ComboObj& combo = arena().myComboObj();
    for (int i = 0; i < 4; ++i) combo.incCombo();
    combo.resetCombo();
    EXPECT_TRUE(combo.visible());
    EXPECT_EQ(combo.numObj()->num(), 4);
    combo.incCombo();
    EXPECT_EQ(combo.numObj()->num(), 1);
    EXPECT_TRUE(combo.visible());
}

// Real blows: a hit on the enemy counts on the player's counter, a hit on the player on the
// enemy's; the counters fade only on ordinary battle frames.
TEST_F(ComboObjTest, RealHitsCountForTheAttackingSide) {
    stageBattle();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(foe().damageAttack("N", 10, list("push"), 0));
    EXPECT_EQ(arena().myComboObj().combo(), 3);
    EXPECT_EQ(arena().enComboObj().combo(), 0);
    EXPECT_TRUE(arena().myComboObj().visible());
    EXPECT_EQ(arena().myComboObj().numObj()->num(), 3);
    ASSERT_TRUE(me().damageAttack("N", 10, list("push"), 0));
    EXPECT_EQ(arena().enComboObj().combo(), 1);
    const double an = arena().myComboObj().an();
    arena().showSuperEffect(true, false);
    battleFrame(10);
    EXPECT_DOUBLE_EQ(arena().myComboObj().an(), an);
}

}  // namespace
