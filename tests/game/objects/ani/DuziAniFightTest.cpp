/*
 * Plays out fights between two fighters on a battle screen and checks positions, timers, states
 * and flags frame by frame. Each test sets up its sides with battle(), then moves either one
 * fighter through stepOne or the whole screen through battleFrame. Chance is removed by scripting
 * the gameplay random source, whose remaining count also shows how many draws a decision took. The
 * managers and the default juggler are shared by all cases, so several table-driven tests dispose
 * of the arena before setting up the next case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "objects/arena/AlertObj.hpp"
#include "platform/random/Random.hpp"

namespace {

class DuziAniFightTest : public BattleTestEnv {
  protected:
    // One frame of a single fighter and the skeletons, the rest of the battle standing still.
    static void stepOne(DuziAni& a, int count = 1) {
        // The handler runs before the clock, so a state it starts gets its first slice of
        // animation in the same frame. The clock is the shared one: stepping both fighters in turn
        // advances it twice.
        for (int i = 0; i < count; ++i) {
            a.enterHandler();
            platform::Juggler::defaultJuggler().advanceTime(FRAME);
        }
    }
    double gap() { return foe().x() - me().x(); }
};

TEST_F(DuziAniFightTest, SetUpTakesTheRecordWithBuffsAndTheSkillLevelWhereItCounts) {
    // The first five fields are the input, the last five what the fighters must hold after set-up.
    struct Case {
        bool arenaBattle;
        int att, def, sta;
        bool buffs;
        int myAtt, myDef, mySta, mySkill, enSkill;
    };
    // A buff adds a tenth and drops the fraction: 105 becomes 115 (115.5), 11 becomes 12 and 2095
    // becomes 2304. The skill works on the already cut attack: 115 x 1.1 = 126.5 gives 126, where
    // 115.5 would have given 127.
    for (const Case& c : {
             Case{false, 105, 11, 2095, false, 105, 11, 2095, 115, 400},  // D0001 x1.1 = 115; stage foe x4
             Case{false, 105, 11, 2095, true, 115, 12, 2304, 126, 400},
             Case{true, 105, 11, 2095, true, 115, 12, 2304, 126, 420},  // an arena foe uses its skill level
         }) {
        SCOPED_TRACE(std::to_string(c.arenaBattle) + std::to_string(c.buffs));
        BuffMgr& buffs = BuffMgr::getInstance();
        // Set-up reads the buffs, so they must be in place before battle(). Both the active and
        // the in-use state count as on, and the off cases write their state too because the
        // manager outlives a case.
        buffs.setShopBuff(BuffMgr::SHOP_BUFF_ATT, c.buffs ? BuffMgr::BUFF_ACTIVE : BuffMgr::BUFF_DEACTIVE);
        buffs.setShopBuff(BuffMgr::SHOP_BUFF_DEF, c.buffs ? BuffMgr::BUFF_IN_USE : BuffMgr::BUFF_DEACTIVE);
        buffs.setShopBuff(BuffMgr::SHOP_BUFF_STA, c.buffs ? BuffMgr::BUFF_ACTIVE : BuffMgr::BUFF_DEACTIVE);
        const auto mine = team("D0001", c.att, c.def, c.sta, 100, 100, 10);
        const auto theirs = team("D0002", 100, 10, 1000, 100, 100, 20);
        if (c.arenaBattle)
            battle({mine, mine}, {theirs, team("D0003")});
        else
            battle({mine}, {theirs});
        EXPECT_EQ(me().att(), c.myAtt);
        EXPECT_EQ(me().def(), c.myDef);
        EXPECT_EQ(me().msta(), c.mySta);
        EXPECT_EQ(me().sta(), c.mySta);
        EXPECT_EQ(me().duziSkillAtt(), c.mySkill);
        EXPECT_EQ(foe().duziSkillAtt(), c.enSkill);
        // The enemy never takes the player's buffs.
        EXPECT_EQ(foe().att(), 100);
        EXPECT_TRUE(me().myFlag());
        EXPECT_FALSE(me().autoFlag());
        EXPECT_FALSE(foe().myFlag());
        EXPECT_TRUE(foe().autoFlag());
        EXPECT_FALSE(me().battleFlag());
        arena().disposeTemporarily();
    }
}

TEST_F(DuziAniFightTest, FightersWalkIntoReachAndStrikeOnTheirRhythm) {
    battle({team("D0001")}, {team("D0002")}, 340);
    int frames = 0;
    // The limit of 100 turns a fighter that never gets into reach into a failed assertion instead
    // of an endless loop.
    while (!me().battleFlag() && frames < 100) {
        const double before = me().x();
        stepOne(me());
        stepOne(foe());
        ++frames;
        if (!me().battleFlag()) {
            EXPECT_DOUBLE_EQ(me().x() - before, 3);
        }
    }
    ASSERT_TRUE(me().battleFlag());
    // The reach box (150 forward) meets the foe's body (100 either side) from a gap of 250.
    EXPECT_LE(gap(), 250);
    // Each side walks 3 pixels a round, so a round closes 6 at most and the gap cannot fall
    // further than that below 250.
    EXPECT_GT(gap(), 244);
    std::vector<int> blows;
    for (int f = 1; f <= 200; ++f) {
        const std::string before = me().getNowAni();
        stepOne(me());
        // Only the change into the attack state counts, so a blow lasting many frames is one
        // entry. The first comes after 15 frames, the others 60 apart.
        if (me().getNowAni() == AniMgr::ANI_ATTACK && before != AniMgr::ANI_ATTACK) blows.push_back(f);
    }
    EXPECT_EQ(blows, (std::vector<int>{15, 75, 135, 195}));

    // A reach of 300 fights from the first frame at 340.
    battle({team("D0003")}, {team("D0002")}, 340);
    // 300 of reach plus 100 of the foe's body makes 400, more than the gap of 340, so no walking
    // is needed.
    stepOne(me());
    EXPECT_TRUE(me().battleFlag());
}

TEST_F(DuziAniFightTest, AHitReactionOrAPendingPushHoldsTheAttackTimer) {
    battle({team("D0001")}, {team("D0002")}, 240);
    // A gap of 240 is inside the 250 of reach, so this frame starts the fight and loads the timer
    // with 15; the next five bring it to 10.
    stepOne(me());
    ASSERT_TRUE(me().battleFlag());
    EXPECT_EQ(me().actT(), 15);
    stepOne(me(), 5);
    EXPECT_EQ(me().actT(), 10);
    effect(me(), list("week_hit"));
    stepOne(me(), 5);
    EXPECT_EQ(me().actT(), 10);
    // The reaction has to be over before the push is given, or the timer standing at 10 would not
    // show which of the two held it.
    step(0.5);  // the reaction ends
    effect(me(), list("push", -40));
    stepOne(me());
    EXPECT_EQ(me().actT(), 10);
}

TEST_F(DuziAniFightTest, TooCloseAFighterStepsBackThreePixelsAFrame) {
    battle({team("D0001")}, {team("D0002")}, 100);
    std::vector<double> gaps;
    for (int f = 0; f < 30; ++f) {
        stepOne(me());
        gaps.push_back(gap());
    }
    // The first frame already steps back, from 100 to 103, and the 27th reaches 103 + 3 x 26 =
    // 181. The last three frames add nothing.
    for (int f = 0; f < 27; ++f) EXPECT_DOUBLE_EQ(gaps[f], 103 + 3 * f) << f;
    EXPECT_DOUBLE_EQ(gaps.back(), 181);
}

TEST_F(DuziAniFightTest, APushIsTravelledInAShrinkingSeries) {
    battle({team("D0001")}, {team("D0002")}, 600);
    effect(foe(), list("push", 150));
    std::vector<double> moves;
    for (int f = 0; f < 8; ++f) {
        const double before = foe().x();
        stepOne(foe());
        // A push still pending after the fifth frame would make the list longer and fail the size
        // check. Once it is spent, later movement is left out.
        if (foe().pushDist() != 0 || moves.size() < 5) moves.push_back(foe().x() - before);
    }
    // Each frame travels 0.7 of what is left: 105 of 150, then 31.5 of 45, and so on. After 0.8505
    // the remaining 0.3645 is dropped, so the push ends at exactly 0.
    const std::vector<double> series{105, 31.5, 9.45, 2.835, 0.8505};
    ASSERT_EQ(moves.size(), series.size());
    for (std::size_t i = 0; i < series.size(); ++i) EXPECT_NEAR(moves[i], series[i], 1e-9) << i;
    EXPECT_EQ(foe().pushDist(), 0);
    // Pushes add up, and a negative one pushes left.
    effect(foe(), list("push", -30));
    effect(foe(), list("push", -20));
    EXPECT_EQ(foe().pushDist(), -50);
}

TEST_F(DuziAniFightTest, ABenchedPartnerRegainsHpEverySixtyFrames) {
    // A maximum of 1000 gains 4 a tick and one of 100 gains 1. The gain stops at the maximum, so
    // 998 goes to 1000 and not 1002, and a fighter at 0 is not brought back.
    struct Case {
        int sta, msta;
        std::vector<int> after;  // HP after each of three ticks
    };
    for (const Case& c :
         {Case{500, 1000, {504, 508, 512}}, Case{998, 1000, {1000, 1000, 1000}}, Case{0, 1000, {0, 0, 0}},
          Case{100, 100, {100, 100, 100}}, Case{50, 100, {51, 52, 53}}}) {
        SCOPED_TRACE(std::to_string(c.sta) + "/" + std::to_string(c.msta));
        battle({team("D0001"), team("D0002", 100, 10, c.msta)}, {team("D0003"), team("D0004")});
        DuziAni& partner = *arena().vMyDuzi()[1];
        ASSERT_EQ(partner.arenaStatus(), DuziAni::ARENA_STATUS_DEACTIVE);
        EXPECT_FALSE(partner.visible());
        // The HP is lowered after battle(), since set-up fills it to the maximum.
        partner.setSta(c.sta);
        stepOne(partner);  // the first tick comes with the first benched frame
        std::vector<int> seen{partner.sta()};
        std::vector<int> changedAt;
        for (int f = 1; f <= 120; ++f) {
            const int before = partner.sta();
            stepOne(partner);
            if (f % 60 == 0) seen.push_back(partner.sta());
            if (partner.sta() != before) changedAt.push_back(f);
        }
        EXPECT_EQ(seen, c.after);
        // Between ticks nothing may change. Where the HP is full or 0 the list stays empty and
        // this checks nothing; the values above cover those cases.
        for (int f : changedAt) EXPECT_EQ(f % 60, 0);
        arena().disposeTemporarily();
    }
}

TEST_F(DuziAniFightTest, TheEnemyPicksItsMoveFromItsDraws) {
    // The draws are listed in the order they are used: below 0.3 picks the dash, then below 0.2
    // the wind-up, then below 0.2 the power shot. A dash still cooling, or a power shot outside an
    // arena battle, falls back to the plain blow. The closing 0 is the draw that chooses between
    // the two blow animations.
    struct Case {
        std::vector<double> draws;
        bool dashCooling;
        bool arenaBattle;
        const char* state;
        bool windUp, power;
    };
    for (const Case& c : {
             Case{{0.29}, false, false, AniMgr::ANI_DASH_ATTACK, false, false},
             Case{{0.29, 0}, true, false, AniMgr::ANI_ATTACK, false, false},
             Case{{0.3, 0.19}, false, false, AniMgr::ANI_DEFAULT, true, false},
             Case{{0.3, 0.2, 0.19, 0}, false, false, AniMgr::ANI_ATTACK, false, false},
             Case{{0.3, 0.2, 0.19}, false, true, AniMgr::ANI_DEFAULT, false, true},
             Case{{0.3, 0.2, 0.2, 0}, false, false, AniMgr::ANI_ATTACK, false, false},
         }) {
        SCOPED_TRACE(::testing::PrintToString(c.draws));
        if (c.arenaBattle)
            battle({team("D0001"), team("D0002")}, {team("D0003"), team("D0004")}, 240);
        else
            battle({team("D0001")}, {team("D0002")}, 240);
        ArenaMgr& state = ArenaMgr::getInstance();
        // An arena foe at half a gauge can shoot.
        for (int i = 0; i < 12; ++i) state.incDuziPower(false, 1);
        if (c.dashCooling) state.useEnSkill(ArenaMgr::SKILL_DASH, 100);
        stepOne(foe());
        ASSERT_TRUE(foe().battleFlag());
        // The first frame loaded the timer with 15 and these 14 leave it at 1, so the next frame
        // makes the choice. The script is set only then, so no earlier frame can use it up.
        stepOne(foe(), 14);
        ASSERT_EQ(foe().getNowAni(), AniMgr::ANI_DEFAULT);
        platform::Random::gameplay().script(c.draws);
        stepOne(foe());
        // Nothing left over proves that the decision took as many draws as the case lists.
        EXPECT_EQ(platform::Random::gameplay().scriptedLeft(), 0u);
        EXPECT_EQ(foe().getNowAni(), c.state);
        EXPECT_EQ(foe().readyFlag(), c.windUp);
        EXPECT_EQ(arena().enReadyDuziPowerFlag(), c.power);
        if (std::string(c.state) == AniMgr::ANI_ATTACK) {
            EXPECT_EQ(foe().actT(), 60);
        }
        arena().disposeTemporarily();
    }
}

TEST_F(DuziAniFightTest, TheEnemyMayThrowABombOnceInItsWindUp) {
    // A draw below 0.2 throws, and 0.2 itself does not. The third case would pass on its draw, so
    // only the unavailable bomb stops it.
    struct Case {
        double draw;
        bool bombReady;
        bool throws;
    };
    for (const Case& c : {Case{0.19, true, true}, Case{0.2, true, false}, Case{0.01, false, false}}) {
        SCOPED_TRACE(c.draw);
        battle({team("D0001")}, {team("D0002")}, 400);
        if (!c.bombReady) ArenaMgr::getInstance().useEnSkill(ArenaMgr::SKILL_WEAPON);
        ASSERT_TRUE(foe().readySuper());
        // The two spare values let a second draw show up in the count below instead of going
        // unnoticed.
        platform::Random::gameplay().script({c.draw, 0.99, 0.99});
        const std::size_t scripted = platform::Random::gameplay().scriptedLeft();
        int thrownAt = 0;
        // The wind-up lasts 60 frames, so 59 stay inside it.
        for (int f = 1; f <= 59 && thrownAt == 0; ++f) {
            stepOne(foe());
            if (arena().enSuperWeaponFlag()) thrownAt = f;
        }
        EXPECT_EQ(thrownAt, c.throws ? 29 : 0);
        // One draw in the whole wind-up.
        EXPECT_EQ(scripted - platform::Random::gameplay().scriptedLeft(), 1u);
        arena().disposeTemporarily();
    }
}

TEST_F(DuziAniFightTest, AWindUpEndsInTheSuperPauseAndTheSuper) {
    battle({team("D0001")}, {team("D0002")}, 400);
    ASSERT_TRUE(arena().readySuper());
    EXPECT_EQ(me().readyT(), 60);
    int pausedAt = 0;
    int superAt = 0;
    double foeX = 0;
    for (int f = 1; f <= 120 && superAt == 0; ++f) {
        battleFrame();
        if (pausedAt == 0 && arena().mySuperPauseT() > 0) {
            pausedAt = f;
            foeX = foe().x();
        }
        // From the first paused frame until the super starts, the foe must not move by a single
        // pixel.
        if (pausedAt && !me().getSuperFlag()) {
            EXPECT_EQ(foe().x(), foeX);
        }
        if (me().getSuperFlag()) superAt = f;
    }
    EXPECT_EQ(pausedAt, 60);
    // The wind-up takes 60 frames and the pause before the super another 35.
    EXPECT_EQ(superAt, 95);
    EXPECT_EQ(me().getNowAni(), AniMgr::ANI_S_ATTACK);
    EXPECT_FALSE(me().alertMark()->visible());
    // Immune while it runs; the super ends with its animation.
    EXPECT_FALSE(me().damageAttack("N", 50, nlohmann::json::array(), 1));
    step(2.1);
    EXPECT_FALSE(me().getSuperFlag());
}

// A long dash can carry a fighter past its opponent; it must turn and come back into reach
// instead of walking away while its distance keeping pulls it back.
TEST_F(DuziAniFightTest, AFighterCarriedPastByALongDashTurnsAndComesBackIntoReach) {
    for (const char* code : {"D0002", "D0004", "D0005", "D0007", "D0008", "D0003", "D0001"}) {
        for (const bool mine : {true, false}) {
            SCOPED_TRACE(std::string(code) + (mine ? " player" : " enemy"));
            // The huge HP keeps both sides alive through several hundred frames of blows.
            if (mine)
                battle({team(code, 100, 0, 1000000)}, {team("D0006", 100, 0, 1000000)}, 240);
            else
                battle({team("D0006", 100, 0, 1000000)}, {team(code, 100, 0, 1000000)}, 240);
            foe().setAutoFlag(false);  // both sides keep to walking and plain blows
            DuziAni& dasher = mine ? me() : foe();
            DuziAni& other = mine ? foe() : me();
            battleFrame();
            ASSERT_TRUE(dasher.actDash());
            int frame = 0;
            while (dasher.getNowAni() == AniMgr::ANI_DASH_ATTACK && frame < 200) {
                battleFrame();
                ++frame;
            }
            ASSERT_LT(frame, 200);
            bool settled = false;
            for (frame = 0; frame < 240 && !settled; ++frame) {
                battleFrame();
                // The product is positive when the facing points at the opponent: one 50 pixels to
                // the left gives -50 x -1 = 50, and with the facing at 1 it gives -50.
                const bool faces = (other.x() - dasher.x()) * dasher.dir() > 0;
                settled = faces && dasher.battleFlag() && arena().chkDuziAttackDist(dasher);
            }
            EXPECT_TRUE(settled) << "stuck at " << dasher.x() << " against " << other.x();
            // Both face each other at a fighting distance and stay there.
            battleFrame(120);
            EXPECT_GT((other.x() - dasher.x()) * dasher.dir(), 0);
            EXPECT_GT((dasher.x() - other.x()) * other.dir(), 0);
            // The allowance of 3 is one frame of stepping back.
            EXPECT_GE(std::abs(other.x() - dasher.x()), InArena::DUZI_DEFAULT_DIST - 3);
            EXPECT_TRUE(arena().chkDuziAttackDist(dasher));
            EXPECT_TRUE(arena().chkDuziAttackDist(other));
            arena().disposeTemporarily();
        }
    }
}

TEST_F(DuziAniFightTest, DashMotionByCode) {
    struct Case {
        const char* code;
        double travel;
    };
    for (const Case& c : {Case{"D0001", 150}, Case{"D0002", 225}, Case{"D0003", -180}, Case{"D0004", 450},
                          Case{"D0005", 270}, Case{"D0006", 150}, Case{"D0007", 400}, Case{"D0008", 450}}) {
        SCOPED_TRACE(c.code);
        // A stage foe never has the player's code.
        const std::string foeCode = std::string(c.code) == "D0002" ? "D0001" : "D0002";
        // At 3000 pixels the foe is far out of reach, so the dash runs its whole length. The
        // player starts at 0, which makes its position equal to the distance travelled; a negative
        // travel is a backward dash.
        battle({team(c.code)}, {team(foeCode)}, 3000);
        ASSERT_TRUE(me().actDash());
        EXPECT_EQ(me().duziDashX(), c.travel);
        EXPECT_EQ(me().duziDashSpeed(), std::string(c.code) == "D0002" ? 5.5 : 0);
        for (int f = 0; f < 90 && me().getNowAni() == AniMgr::ANI_DASH_ATTACK; ++f) stepOne(me());
        EXPECT_EQ(me().x(), c.travel);
        // A stopped dash stays where it stands.
        battle({team(c.code)}, {team(foeCode)}, 3000);
        ASSERT_TRUE(me().actDash());
        stepOne(me(), 20);
        me().stopDash();
        const double at = me().x();
        stepOne(me(), 20);
        EXPECT_EQ(me().x(), at);
        arena().disposeTemporarily();
    }
}

TEST_F(DuziAniFightTest, ASwitchAskedDuringTheWindUpDropsItAndLeaves) {
    battle({team("D0001"), team("D0002")}, {team("D0003"), team("D0004")}, 400);
    ASSERT_TRUE(me().readySuper());
    ASSERT_TRUE(me().readyChange());
    battleFrame();
    EXPECT_FALSE(me().readyFlag());
    EXPECT_EQ(arena().vMyDuzi()[0]->arenaStatus(), DuziAni::ARENA_STATUS_CHANGE_OUT);
    // The partner is already the active fighter in the frame in which the first one starts to
    // leave.
    EXPECT_EQ(arena().getMyDuzi(), arena().vMyDuzi()[1].get());
    // An undisturbed wind-up becomes a super after 95 frames, so 100 are enough for one that was
    // not dropped to show.
    battleFrame(100);
    EXPECT_FALSE(arena().vMyDuzi()[0]->getSuperFlag());
    EXPECT_EQ(arena().mySuperPauseT(), 0);
}

}  // namespace
