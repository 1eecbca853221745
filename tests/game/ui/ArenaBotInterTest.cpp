#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/HudTestEnv.hpp"
#include "gameManager/BuffMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "ui/ASkillBtnObj.hpp"
#include "util/StageMetrics.hpp"

namespace {

using ArenaBotInterTest = HudTestEnv;

// What a skill button shows: the button itself, its pressed look, its mask and the mask's height.
struct Look {
    bool btn;
    bool bg;
    bool mk;
    double mkScale;
};

Look lookOf(const ASkillBtnObj& b) {
    return {b.btn()->visible(), b.bg() && b.bg()->visible(), b.mk()->visible(), b.mk()->scaleY()};
}

TEST_F(ArenaBotInterTest, StageBattleHasNoSwitchButtonArenaBattleShowsItInPlace) {
    stageBattle();
    EXPECT_FALSE(bot().skillBtn(ArenaMgr::SKILL_CHANGE)->visible());
    for (int slot : {ArenaMgr::SKILL_DASH, ArenaMgr::SKILL_SUPER, ArenaMgr::SKILL_WEAPON})
        EXPECT_TRUE(bot().skillBtn(slot)->visible()) << slot;
    arenaBattle();
    const auto& change = *bot().skillBtn(ArenaMgr::SKILL_CHANGE);
    EXPECT_TRUE(change.visible());
    EXPECT_EQ(change.x(), 715 + 2 * StageMetrics::WIDTH_FIX());
    EXPECT_EQ(change.y(), 320);
    EXPECT_FALSE(change.mk()->visible());
}

// After a tap the button follows the battle state frame by frame until the slot is ready:
// hidden with a full mask, the mask shrinking with the time left, then the button back. The
// switch keeps its button and only shades it.
TEST_F(ArenaBotInterTest, EachButtonFollowsItsCoolDownFrameByFrame) {
    for (const int slot : {ArenaMgr::SKILL_DASH, ArenaMgr::SKILL_SUPER, ArenaMgr::SKILL_CHANGE}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        if (slot == ArenaMgr::SKILL_CHANGE)
            arenaBattle();
        else
            stageBattle();
        ASkillBtnObj& btn = *bot().skillBtn(slot);
        tapOn(*btn.btn());
        const int max = state().vMyDuziMaxT()[static_cast<std::size_t>(slot)];
        ASSERT_GT(max, 0);
        int frame = 0;
        for (; frame < 3 * max; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const double left = state().getMySkillBtnScale(slot);
            const Look look = lookOf(btn);
            if (slot == ArenaMgr::SKILL_CHANGE) {
                EXPECT_TRUE(look.btn);
                EXPECT_EQ(look.mk, left != 0);
            } else if (left == 0) {
                EXPECT_TRUE(look.btn);
                EXPECT_FALSE(look.bg);
                EXPECT_FALSE(look.mk);
            } else {
                EXPECT_FALSE(look.btn);
                EXPECT_TRUE(look.bg);
                EXPECT_TRUE(look.mk);
                EXPECT_DOUBLE_EQ(look.mkScale, left);
            }
            if (left == 0) break;
            battleFrame();
        }
        // At least the whole cool-down went by, in frames the bar was stepped: the tap's own
        // frame runs the battle's frame after the button fired, and counts.
        EXPECT_GE(frame + 1, max);
        EXPECT_LT(frame, 3 * max);
    }
}

// A table of mask values and what each shows, from the ready look and from the used look.
TEST_F(ArenaBotInterTest, MaskTable) {
    stageBattle(false);
    ASkillBtnObj& dash = *bot().skillBtn(ArenaMgr::SKILL_DASH);
    struct Case {
        double scale;
        Look expected;
    };
    const std::vector<Case> cases = {
        {1, {false, true, true, 1}},     {0.75, {false, true, true, 0.75}}, {0.01, {false, true, true, 0.01}},
        {0, {true, false, false, 0.01}}, {0.5, {true, false, false, 0.5}},  {1, {false, true, true, 1}},
        {3, {false, true, true, 1}},     {-1, {true, false, false, 1}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        dash.setMask(cases[i].scale);
        const Look look = lookOf(dash);
        EXPECT_EQ(look.btn, cases[i].expected.btn);
        EXPECT_EQ(look.bg, cases[i].expected.bg);
        EXPECT_EQ(look.mk, cases[i].expected.mk);
        EXPECT_DOUBLE_EQ(look.mkScale, cases[i].expected.mkScale);
    }
}

TEST_F(ArenaBotInterTest, DashTapDashesAndHidesTheButtonUntilItsCoolDownEnds) {
    stageBattle();
    ASkillBtnObj& dash = *bot().skillBtn(ArenaMgr::SKILL_DASH);
    tapOn(*dash.btn());
    EXPECT_EQ(me().getNowAni(), AniMgr::ANI_DASH_ATTACK);
    const int max = state().vMyDuziMaxT()[ArenaMgr::SKILL_DASH];
    ASSERT_GT(max, 0);
    // The battle's frame loop runs in the frame the tap lands in: one frame of the cool-down.
    EXPECT_EQ(state().vMyDuziT()[ArenaMgr::SKILL_DASH], max - 1);
    Look look = lookOf(dash);
    EXPECT_FALSE(look.btn);
    EXPECT_TRUE(look.bg);
    EXPECT_TRUE(look.mk);
    EXPECT_DOUBLE_EQ(look.mkScale, static_cast<double>(max - 1) / max);

    // A second tap on the covered place reaches no button: the slot is not used again.
    battleFrame();
    const int left = state().vMyDuziT()[ArenaMgr::SKILL_DASH];
    tapOn(*dash.bg());
    // Only the tap's two frames of the loop counted.
    EXPECT_EQ(state().vMyDuziT()[ArenaMgr::SKILL_DASH], left - 2);

    int frames = 0;
    while (!dash.btn()->visible() && frames < 2 * max) {
        battleFrame();
        ++frames;
    }
    EXPECT_EQ(state().vMyDuziT()[ArenaMgr::SKILL_DASH], 0);
    EXPECT_FALSE(dash.mk()->visible());
    EXPECT_FALSE(dash.bg()->visible());
}

TEST_F(ArenaBotInterTest, SuperTapReadiesTheSuper) {
    stageBattle();
    tapOn(*bot().skillBtn(ArenaMgr::SKILL_SUPER)->btn());
    EXPECT_TRUE(me().readyFlag());
    EXPECT_GT(state().vMyDuziT()[ArenaMgr::SKILL_SUPER], 0);
    EXPECT_FALSE(bot().skillBtn(ArenaMgr::SKILL_SUPER)->btn()->visible());
}

// A bomb tap counts the bomb off at once; the button stays hidden through the super pause, in
// which the bar is not stepped, and the mask only starts to shrink once the bomb flew.
TEST_F(ArenaBotInterTest, BombTapCountsOffAndStaysCoveredThroughThePause) {
    stageBattle();
    ASkillBtnObj& bomb = *bot().skillBtn(ArenaMgr::SKILL_WEAPON);
    const int bombs = state().getMyMissNum();
    ASSERT_GT(bombs, 0);
    EXPECT_EQ(bomb.xNumObj()->num(), bombs);
    tapOn(*bomb.btn());
    EXPECT_EQ(state().getMyMissNum(), bombs - 1);
    EXPECT_EQ(bomb.xNumObj()->num(), bombs - 1);
    EXPECT_TRUE(arena().superWeaponFlag());
    EXPECT_FALSE(bomb.btn()->visible());
    // The tap's own frame was the first of the 35 of the super pause.
    for (int i = 0; i < 34; ++i) {
        battleFrame();
        EXPECT_DOUBLE_EQ(bomb.mk()->scaleY(), 1) << i;
        EXPECT_FALSE(bomb.btn()->visible()) << i;
    }
    EXPECT_FALSE(arena().superWeaponFlag());
    EXPECT_EQ(state().vMyDuziT()[ArenaMgr::SKILL_WEAPON], state().vMyDuziMaxT()[ArenaMgr::SKILL_WEAPON]);
    battleFrame();
    EXPECT_LT(bomb.mk()->scaleY(), 1);
}

TEST_F(ArenaBotInterTest, BombTapWithNoBombsLeftIsRefusedAndShowsZero) {
    stageBattle();
    while (state().getMyMissNum() > 0) state().decMyMissNum();
    bot().init();
    ASkillBtnObj& bomb = *bot().skillBtn(ArenaMgr::SKILL_WEAPON);
    EXPECT_TRUE(bomb.btn()->visible());
    EXPECT_EQ(bomb.xNumObj()->num(), 0);
    EXPECT_TRUE(bomb.xNumObj()->clips().front()->visible());
    tapOn(*bomb.btn());
    EXPECT_FALSE(arena().superWeaponFlag());
    EXPECT_EQ(arena().mySuperPauseT(), 0);
    EXPECT_TRUE(bomb.btn()->visible());
}

TEST_F(ArenaBotInterTest, SwitchTapSendsThePartnerInAndShadesTheSwitch) {
    arenaBattle();
    ASkillBtnObj& change = *bot().skillBtn(ArenaMgr::SKILL_CHANGE);
    tapOn(*change.btn());
    // The battle's frame loop runs in the frame the tap lands in: one frame of the cool-down.
    EXPECT_EQ(state().vMyDuziT()[ArenaMgr::SKILL_CHANGE], state().vMyDuziMaxT()[ArenaMgr::SKILL_CHANGE] - 1);
    EXPECT_TRUE(change.mk()->visible());
    EXPECT_TRUE(change.btn()->visible());
    // While it cools down a tap reaches the button, and the battle refuses it.
    battleFrame();
    const int left = state().vMyDuziT()[ArenaMgr::SKILL_CHANGE];
    tapOn(*change.btn());
    // Refused: only the tap's two frames of the loop counted.
    EXPECT_EQ(state().vMyDuziT()[ArenaMgr::SKILL_CHANGE], left - 2);
}

// Refused actions change nothing on the bar: a paused battle and a battle not yet started.
TEST_F(ArenaBotInterTest, RefusedTapsChangeNothing) {
    for (const bool start : {false, true}) {
        SCOPED_TRACE(start ? "paused" : "not started");
        arenaBattle(start);
        if (start) {
            ASSERT_TRUE(arena().pauseGame());
        }
        for (int slot :
             {ArenaMgr::SKILL_DASH, ArenaMgr::SKILL_SUPER, ArenaMgr::SKILL_WEAPON, ArenaMgr::SKILL_CHANGE}) {
            const int bombs = state().getMyMissNum();
            tapOn(*bot().skillBtn(slot)->btn());
            EXPECT_EQ(state().vMyDuziT()[static_cast<std::size_t>(slot)], 0) << slot;
            EXPECT_EQ(state().getMyMissNum(), bombs);
            EXPECT_TRUE(bot().skillBtn(slot)->btn()->visible()) << slot;
            EXPECT_FALSE(bot().skillBtn(slot)->mk()->visible()) << slot;
        }
    }
}

TEST_F(ArenaBotInterTest, PowerMarkFiresOnlyFromHalfAGauge) {
    stageBattle();
    tapOn(*bot().power()->powerBtn());
    EXPECT_FALSE(arena().readyDuziPowerFlag());
    sound().clearLog();
    // Charged hit by hit, as blows charge it: lit once the fill reaches half, with one sound.
    while (state().getDuziPowerLevel(true) == 0) {
        EXPECT_FALSE(bot().powerOn());
        state().incDuziPower(true, 1);
    }
    EXPECT_TRUE(bot().powerOn());
    EXPECT_DOUBLE_EQ(bot().powerBar(), static_cast<double>(state().myDuziPower()) / state().myDuziPowerMax());
    EXPECT_GE(bot().powerBar(), 0.5);
    state().incDuziPower(true, 1);
    EXPECT_EQ(sound().played(), std::vector<std::string>{SoundMgr::SOUND_POWER_ON});
    tapOn(*bot().power()->powerBtn());
    EXPECT_TRUE(arena().readyDuziPowerFlag());
}

TEST_F(ArenaBotInterTest, BuffIconsShowTheBuffsOfThisBattle) {
    BuffMgr& buffs = BuffMgr::getInstance();
    buffs.setShopBuff(BuffMgr::SHOP_BUFF_ATT, BuffMgr::BUFF_ACTIVE);
    buffs.setShopBuff(BuffMgr::SHOP_BUFF_DEF, BuffMgr::BUFF_DEACTIVE);
    buffs.setShopBuff(BuffMgr::SHOP_BUFF_STA, BuffMgr::BUFF_IN_USE);
    stageBattle();
    EXPECT_EQ(bot().buffIcon(0)->currentFrame(), 0);
    EXPECT_EQ(bot().buffIcon(1)->currentFrame(), 4);
    EXPECT_EQ(bot().buffIcon(2)->currentFrame(), 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bot().buffIcon(i)->x(), 334 + 60 * i);
}

// The gauge: its fill tweens in 0.1 s, the lit mark turns and the glow steps each frame, and
// after a shot the light fades out in 0.3 s.
TEST_F(ArenaBotInterTest, GaugeFillLightAndFade) {
    stageBattle(false);
    DuziPower& gauge = *bot().power();
    EXPECT_DOUBLE_EQ(gauge.fillWidth(), 0);
    bot().setPowerBar(1);
    step(0.05);
    EXPECT_GT(gauge.fillWidth(), 0);
    EXPECT_LT(gauge.fillWidth(), gauge.barWidth());
    step(0.05);
    EXPECT_DOUBLE_EQ(gauge.fillWidth(), gauge.barWidth());
    bot().setPowerBar(7, false);
    EXPECT_DOUBLE_EQ(gauge.fillWidth(), gauge.barWidth());
    bot().setPowerBar(-2, false);
    EXPECT_DOUBLE_EQ(gauge.fillWidth(), 0);

    bot().setPowerOn(true);
    battleFrame(3);
    EXPECT_NEAR(gauge.powerOnMark()->rotation(), 0.18, 1e-9);
    EXPECT_EQ(gauge.powerEff()->currentFrame(), 3);
    bot().setPowerOn(false);
    step(0.15);
    EXPECT_GT(gauge.powerOnMark()->alpha(), 0);
    step(0.15);
    EXPECT_EQ(gauge.powerOnMark()->alpha(), 0);
    EXPECT_EQ(gauge.powerEff()->alpha(), 0);
}

}  // namespace
