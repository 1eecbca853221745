/*
 * Drives the battle screen's action calls directly, for the player's side and the enemy's, and
 * checks when each is refused, what it starts and how it ends. Most cases stage a fresh battle
 * through ready() or battle(), then step the screen, a single fighter or the cool-down manager by
 * hand, so that only the chosen clock moves. The timers, bombs and gauges live in the shared
 * ArenaMgr, while pauses, flags and the fighters in play belong to the arena. Random draws are
 * scripted after staging and just before the call that uses them, so that the set-up cannot
 * consume them.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/AlertObj.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "platform/random/Random.hpp"

namespace {

// Fixture for two-a-side battles. Its helpers, and those re-exported from the base, are public
// because the condition lambdas reach them through an InArenaActionsTest reference, which
// protected access from a test's own derived class would not allow.
class InArenaActionsTest : public BattleTestEnv {
  public:
    // An arena battle, the fighters in reach, every cool-down over and both gauges at level 1.
    void ready(bool start = true) {
        // The enemy in front has 500 HP and its partner 1000, so the enemy's switch, which needs a
        // stronger partner, is possible from the start.
        battle({team("D0001"), team("D0002")}, {team("D0003", 100, 0, 500), team("D0004", 100, 0, 1000)}, 240,
               start);
        ArenaMgr& state = ArenaMgr::getInstance();
        state.setEnUserData(0, "rival", 0, {{"skillUp1", 1}});  // three bombs
        // battle() leaves the enemy's switch on an opening cool-down of 240 frames; this reset
        // clears it, and so has to come after battle().
        state.reinitArenaData();
        // Twelve charges of 1 are enough for a level 1 shot, on either side.
        for (int i = 0; i < 12; ++i) {
            state.incDuziPower(true, 1);
            state.incDuziPower(false, 1);
        }
    }

    // A readied dinopower shot of one side, fired: its pause has run out and it plays.
    void shotPlays(bool mine) {
        // The player's call returns nothing, so its success shows only in the flag checked at the
        // end; the enemy's call reports its own.
        if (mine)
            arena().useDuziPower();
        else
            ASSERT_TRUE(arena().enUseDuziPower());
        // Only the screen's handler is stepped, not the animation clock, so the pause runs out
        // while the shot's animation stays at its beginning.
        for (int i = 0; i < static_cast<int>(InArena::SUPER_PAUSE_T); ++i) arena().enterHandler();
        ASSERT_TRUE(mine ? arena().usedDuziPowerFlag() : arena().enUsedDuziPowerFlag());
    }

    using BattleTestEnv::arena;
    using BattleTestEnv::effect;
    using BattleTestEnv::foe;
    using BattleTestEnv::list;
    using BattleTestEnv::me;

    // The state a refused action must leave untouched: timers, bombs, gauges, poses, fighter
    // statuses, pauses and shot flags. Equality compares every member, and the doubles may be
    // compared exactly because no frame runs between the two snapshots.
    struct Snapshot {
        std::array<int, ArenaMgr::SKILL_SLOT_NUM> myT, enT;
        int myBombs, enBombs, myPower, enPower;
        std::string myAni, enAni;
        int myStatus, enStatus;
        double myPause, enPause;
        std::array<bool, 6> flags;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() {
        const ArenaMgr& s = ArenaMgr::getInstance();
        return {s.vMyDuziT(),
                s.vEnDuziT(),
                s.getMyMissNum(),
                s.getEnMissNum(),
                s.myDuziPower(),
                s.enDuziPower(),
                me().getNowAni(),
                foe().getNowAni(),
                me().arenaStatus(),
                foe().arenaStatus(),
                arena().mySuperPauseT(),
                arena().enSuperPauseT(),
                {arena().readyDuziPowerFlag(), arena().usedDuziPowerFlag(), arena().enReadyDuziPowerFlag(),
                 arena().enUsedDuziPowerFlag(), arena().superWeaponFlag(), arena().enSuperWeaponFlag()}};
    }
};

using Condition = std::function<void(InArenaActionsTest&)>;

// Every action's refusals: each condition on its own, against each entry point. "x" marks a
// refusal, "." an action the condition does not stop.
TEST_F(InArenaActionsTest, EachActionRefusesWhatItsTestsForbid) {
    // One condition with the verdicts expected of all ten actions. The string is indexed by
    // position in the actions list below, so reordering or adding an action means editing every
    // row.
    struct Row {
        const char* condition;
        Condition make;
        // actDash readySuper readyWeapon changeMyDuzi useDuziPower, then the enemy's:
        // actEnDash readyEnSuper readyEnWeapon changeEnDuzi enUseDuziPower
        const char* refused;
    };
    auto setSta = [](bool mine, int idx, int sta) {
        // Captures by value, because the returned function runs long after this call's parameters
        // are gone.
        return [=](InArenaActionsTest& t) {
            (mine ? t.arena().vMyDuzi() : t.arena().vEnDuzi())[idx]->setSta(sta);
        };
    };
    // As an example, "xxxxxx.xxx" refuses indexes 0 to 5 and 7 to 9 but accepts index 6,
    // readyEnSuper: the enemy's super can be readied even during a pause. A frozen player's
    // "xx.xx....." likewise leaves index 2, the bomb, available.
    const std::vector<Row> rows{
        {"nothing", [](InArenaActionsTest&) {}, ".........."},
        {"A player's super pause", [](InArenaActionsTest& t) { t.arena().showSuperEffect(true); },
         "xxxxxx.xxx"},
        {"A enemy's super pause", [](InArenaActionsTest& t) { t.arena().showSuperEffect(false); },
         "xxxxxx.xxx"},
        {"B paused", [](InArenaActionsTest& t) { ASSERT_TRUE(t.arena().pauseGame()); }, "xxxxxx.xxx"},
        {"C not started", [](InArenaActionsTest& t) { t.ready(false); }, "xxxxxxxxxx"},
        {"D player's shot plays", [](InArenaActionsTest& t) { t.shotPlays(true); }, "xxxxxx.xxx"},
        {"E enemy's shot plays", [](InArenaActionsTest& t) { t.shotPlays(false); }, "xxxxxx.xxx"},
        {"F player's fighter out", setSta(true, 0, 0), "xxxxx....."},
        {"F enemy's fighter out", setSta(false, 0, 0), "...x.xxxxx"},
        {"G player frozen", [](InArenaActionsTest& t) { t.effect(t.me(), t.list("ice")); }, "xx.xx....."},
        {"G enemy frozen", [](InArenaActionsTest& t) { t.effect(t.foe(), t.list("ice")); }, ".....xx.xx"},
        {"H player dashes", [](InArenaActionsTest& t) { t.me().ani(AniMgr::ANI_DASH_ATTACK); }, "xxx.x....."},
        {"H enemy dashes", [](InArenaActionsTest& t) { t.foe().ani(AniMgr::ANI_DASH_ATTACK); }, ".....xxx.x"},
        {"I player staggered", [](InArenaActionsTest& t) { t.me().ani(AniMgr::ANI_DAMAGE2); }, "x...x....."},
        {"I enemy in its super", [](InArenaActionsTest& t) { t.foe().setSuperFlag(true); }, ".....x...x"},
        {"J player's cool-downs",
         [](InArenaActionsTest&) {
             // Puts every slot on cool-down. The dinopower shot is still accepted in this row,
             // since it depends on the gauge and not on a slot.
             for (int slot = 0; slot < ArenaMgr::SKILL_SLOT_NUM; ++slot)
                 ArenaMgr::getInstance().useMySkill(slot);
         },
         "xxxx......"},
        {"J enemy's cool-downs",
         [](InArenaActionsTest&) {
             for (int slot = 0; slot < ArenaMgr::SKILL_SLOT_NUM; ++slot)
                 ArenaMgr::getInstance().useEnSkill(slot);
         },
         ".....xxxx."},
        {"no bombs",
         [](InArenaActionsTest&) {
             // Drained in loops because the sides start with different numbers of bombs.
             ArenaMgr& s = ArenaMgr::getInstance();
             while (s.getMyMissNum() > 0) s.decMyMissNum();
             while (s.getEnMissNum() > 0) s.decEnMissNum();
         },
         "..x....x.."},
        {"partners out",
         [](InArenaActionsTest& t) {
             // Only the waiting partners are knocked out; the fighters in front can still do
             // everything but switch.
             t.arena().vMyDuzi()[1]->setSta(0);
             t.arena().vEnDuzi()[1]->setSta(0);
         },
         "...x....x."},
        {"gauges below half",
         [](InArenaActionsTest&) {
             // Spends the gauges through the manager, not the screen, so that no pause or shot
             // begins and the low gauge is the only reason to refuse.
             ArenaMgr::getInstance().useDuziPower();
             ArenaMgr::getInstance().useEnDuziPower();
         },
         "....x....x"},
        {"enemy's fighter not weaker", setSta(false, 0, 1000), "........x."},
    };
    using Action = std::function<bool(InArena&)>;
    // Wraps each entry point as a function that returns whether the action was accepted, in the
    // order of the verdict strings.
    const std::vector<std::pair<const char*, Action>> actions{
        {"actDash", [](InArena& a) { return a.actDash(); }},
        {"readySuper", [](InArena& a) { return a.readySuper(); }},
        {"readyWeapon", [](InArena& a) { return a.readyWeapon(); }},
        {"changeMyDuzi", [](InArena& a) { return a.changeMyDuzi(); }},
        {"useDuziPower",
         [](InArena& a) {
             // This call returns nothing, so the ready flag it raises stands for acceptance.
             a.useDuziPower();
             return a.readyDuziPowerFlag();
         }},
        {"actEnDash", [](InArena& a) { return a.actEnDash(); }},
        {"readyEnSuper", [](InArena& a) { return a.readyEnSuper(); }},
        {"readyEnWeapon", [](InArena& a) { return a.readyEnWeapon(); }},
        {"changeEnDuzi", [](InArena& a) { return a.changeEnDuzi(); }},
        {"enUseDuziPower", [](InArena& a) { return a.enUseDuziPower(); }},
    };
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < actions.size(); ++i) {
            SCOPED_TRACE(std::string(row.condition) + ": " + actions[i].first);
            // A new battle for every pair of condition and action, because an accepted action
            // would change the state the next one is tested against.
            ready();
            row.make(*this);
            const bool refused = row.refused[i] == 'x';
            // A draw of 0.1 is under the 0.5 the switch needs, so chance never causes a refusal
            // here. It is scripted after the condition, which may itself stage a battle.
            platform::Random::gameplay().script({0.1});  // the enemy's switch draw
            // Taken after the condition is applied, so that only the action's own changes can
            // show.
            const Snapshot before = snapshot();
            const bool done = actions[i].second(arena());
            EXPECT_EQ(done, !refused);
            if (refused) {
                EXPECT_TRUE(snapshot() == before);
            }
        }
    }
}

TEST_F(InArenaActionsTest, AcceptedActionsStartTheirMovesAndCoolDowns) {
    ready();
    ArenaMgr& s = ArenaMgr::getInstance();
    ASSERT_TRUE(arena().actDash());
    EXPECT_EQ(me().getNowAni(), AniMgr::ANI_DASH_ATTACK);
    EXPECT_EQ(s.vMyDuziT()[ArenaMgr::SKILL_DASH], 240);
    // The dashing fighter is raised to the last child, which draws it over the others.
    EXPECT_EQ(arena().duziSp()->getChildIndex(&me()), arena().duziSp()->numChildren() - 1);

    ready();
    ASSERT_TRUE(arena().readySuper());
    EXPECT_TRUE(me().readyFlag());
    EXPECT_EQ(s.vMyDuziT()[ArenaMgr::SKILL_SUPER], 720);

    ready();
    ASSERT_TRUE(arena().readyWeapon());
    // The player starts with two bombs, so one is left.
    EXPECT_EQ(s.getMyMissNum(), 1);
    EXPECT_EQ(arena().mySuperPauseT(), 35);
    EXPECT_TRUE(arena().superWeaponFlag());
    // The cool-down reads a full 180 after these 35 frames, so the pause takes nothing off it.
    for (int i = 0; i < 35; ++i) arena().enterHandler();
    EXPECT_FALSE(arena().superWeaponFlag());
    EXPECT_EQ(s.vMyDuziT()[ArenaMgr::SKILL_WEAPON], 180);
    // The bomb waits for its cool-down, whoever asks.
    EXPECT_FALSE(arena().readyWeapon());
    // Steps the manager alone: the cool-downs run while the fighters and the screen stand still.
    for (int i = 0; i < 180; ++i) s.enterHandler();
    EXPECT_TRUE(arena().readyWeapon());
    EXPECT_EQ(s.getMyMissNum(), 0);
    for (int i = 0; i < 35; ++i) arena().enterHandler();
    for (int i = 0; i < 180; ++i) s.enterHandler();
    // Pause and cool-down are both over here, so the empty bomb count is what refuses.
    EXPECT_FALSE(arena().readyWeapon());

    // The enemy's super spends its cool-down even when its fighter cannot wind up.
    ready();
    // Puts the enemy's fighter into its change wind-up, which keeps it from readying a super. The
    // call still returns true and sets the 780-frame cool-down, where the player's is 720.
    ASSERT_TRUE(foe().readyChange());
    EXPECT_TRUE(arena().readyEnSuper());
    EXPECT_FALSE(foe().readyFlag());
    EXPECT_EQ(s.vEnDuziT()[ArenaMgr::SKILL_SUPER], 780);
}

// A switch needs a living partner with strictly more HP and a draw strictly below 0.5.
TEST_F(InArenaActionsTest, TheEnemySwitchesOnHalfItsChancesToAStrongerPartner) {
    struct Case {
        int sta, partnerSta;
        double draw;
        bool switches;
    };
    // The cases sit on the limits: a draw of 0.49 switches and 0.5 does not; 999 HP against 1000
    // switches and 1000 against 1000 does not; a partner at 0 is never sent in.
    for (const Case& c :
         {Case{500, 1000, 0.49, true}, Case{500, 1000, 0.5, false}, Case{1000, 1000, 0.1, false},
          Case{999, 1000, 0.1, true}, Case{500, 0, 0.1, false}}) {
        SCOPED_TRACE(std::to_string(c.sta) + " " + std::to_string(c.draw));
        ready();
        foe().setSta(c.sta);
        arena().vEnDuzi()[1]->setSta(c.partnerSta);
        platform::Random::gameplay().script({c.draw});
        EXPECT_EQ(arena().changeEnDuzi(), c.switches);
        EXPECT_EQ(foe().arenaStatus(),
                  c.switches ? DuziAni::ARENA_STATUS_CHANGE_READY : DuziAni::ARENA_STATUS_ACTIVE);
    }
    // The opening cool-down keeps an arena enemy from switching in its first 240 frames.
    battle({team("D0001"), team("D0002")}, {team("D0003", 100, 0, 500), team("D0004")});
    // Staged with battle() alone, because the reset in ready() would clear this timer.
    EXPECT_EQ(ArenaMgr::getInstance().vEnDuziT()[ArenaMgr::SKILL_CHANGE], 240);
    EXPECT_FALSE(arena().changeEnDuzi());
}

TEST_F(InArenaActionsTest, ASwitchSlidesThePartnerInFromBehind) {
    // With the foe 600 away the partner reaches its own goal; with the foe 100 away it is stopped
    // short.
    for (const double foeGap : {600.0, 100.0}) {
        SCOPED_TRACE(foeGap);
        ready();
        me().setX(100);
        foe().setX(100 + foeGap);
        // Both references are taken before the switch, since me() names the partner afterwards.
        DuziAni& leaving = me();
        DuziAni& partner = *arena().vMyDuzi()[1];
        ASSERT_TRUE(arena().changeMyDuzi());
        EXPECT_EQ(ArenaMgr::getInstance().vMyDuziT()[ArenaMgr::SKILL_CHANGE], 240);
        // Called directly to make the exchange at once, without playing the leaving fighter's
        // wind-up.
        arena().actChangeDuzi(true, 0);
        EXPECT_EQ(leaving.arenaStatus(), DuziAni::ARENA_STATUS_CHANGE_OUT);
        EXPECT_EQ(partner.arenaStatus(), DuziAni::ARENA_STATUS_CHANGE_IN);
        EXPECT_EQ(partner.x(), -700);
        EXPECT_EQ(partner.changePos(), 50);
        // The leaving fighter heads for the same -700 the partner starts from, while the partner
        // aims for 100 - 50 = 50.
        EXPECT_EQ(leaving.changePos(), -700);
        EXPECT_EQ(&me(), &partner);
        EXPECT_TRUE(partner.visible());
        int frames = 0;
        // The frame limit keeps a partner that never arrives from hanging the test.
        while (partner.arenaStatus() == DuziAni::ARENA_STATUS_CHANGE_IN && frames < 200) {
            const double before = partner.x();
            partner.enterHandler();
            // Each frame covers 9 % of the distance left: the first goes from -700 by 750 * 0.09 =
            // 67.5 to -632.5, and the steps shrink from there.
            EXPECT_NEAR(partner.x() - before, (50 - before) * 0.09, 1e-9);
            ++frames;
        }
        EXPECT_EQ(partner.arenaStatus(), DuziAni::ARENA_STATUS_ACTIVE);
        // It stops 50 px behind the leaving fighter's place, or where the foe is 180 away.
        if (foeGap > 300) {
            EXPECT_GT(partner.x(), 40);
        } else {
            // The foe stands at 200, so the distance drops below 180 once the partner passes x =
            // 20. Steps there are under 3 px, which leaves it well short of 40.
            EXPECT_LT(foe().x() - partner.x(), 180);
            EXPECT_LT(partner.x(), 40);
        }
        EXPECT_EQ(partner.actT(), 60);
        // The count carries on from the first loop, so 400 limits both slides together.
        while (leaving.arenaStatus() == DuziAni::ARENA_STATUS_CHANGE_OUT && frames < 400) {
            leaving.enterHandler();
            ++frames;
        }
        EXPECT_EQ(leaving.arenaStatus(), DuziAni::ARENA_STATUS_DEACTIVE);
        EXPECT_FALSE(leaving.visible());
        EXPECT_NEAR(leaving.x(), -700, 10);
    }
}

TEST_F(InArenaActionsTest, AKnockedOutPartnerNeverComesBack) {
    ready();
    DuziAni& partner = *arena().vMyDuzi()[1];
    partner.setSta(0);
    EXPECT_FALSE(arena().changeMyDuzi());
    // Longer than the 240-frame switch cool-down, so the second refusal cannot be blamed on a
    // timer, and the HP check shows that waiting does not revive the partner.
    battleFrame(300);
    EXPECT_FALSE(arena().changeMyDuzi());
    EXPECT_EQ(partner.sta(), 0);
}

TEST_F(InArenaActionsTest, AnArenaKnockOutSendsThePartnerInAfterTheSlowMotion) {
    ready();
    DuziAni& fallen = me();
    DuziAni& partner = *arena().vMyDuzi()[1];
    // 5 HP against a hit of 50 makes the knock-out certain.
    fallen.setSta(5);
    EXPECT_TRUE(fallen.damageAttack("CR", 50, nlohmann::json::array(), 0));
    EXPECT_EQ(arena().playStatus(), InArena::PLAY_DIE_CHANGE);
    // The battle is in its change state, not in play, so actions are refused until the partner
    // takes over.
    EXPECT_FALSE(arena().actDash());
    step(0.5);
    // Half a second in, the battle runs at a fifth of its speed; a second later it is back to
    // normal with the partner in front.
    EXPECT_DOUBLE_EQ(arena().speedMul(), 0.2);
    step(1.0);
    EXPECT_EQ(arena().playStatus(), InArena::PLAY_BATTLE);
    EXPECT_DOUBLE_EQ(arena().speedMul(), 1);
    EXPECT_EQ(&me(), &partner);
    EXPECT_EQ(fallen.arenaStatus(), DuziAni::ARENA_STATUS_CHANGE_OUT);
    // The last fighter of a side ends the battle.
    partner.setArenaStatus(DuziAni::ARENA_STATUS_ACTIVE);
    // The partner was still sliding in, so it is made active by hand first and then knocked out in
    // the same way.
    partner.setSta(5);
    EXPECT_TRUE(partner.damageAttack("CR", 50, nlohmann::json::array(), 0));
    EXPECT_EQ(arena().playStatus(), InArena::PLAY_END);
    // Both of the player's fighters are down, so the battle ends as a loss.
    EXPECT_FALSE(arena().winFlag());
}

TEST_F(InArenaActionsTest, TheDinopowerShotFromStartToEnd) {
    struct Case {
        int hits;  // hits of charge 1 on the gauge
        const char* shot;
    };
    // The gauge reaches level 1 by 12 charges, level 2 by 20 and level 3 by 24; 30 still fires
    // level 3, the highest.
    for (const Case& c : {Case{12, "power1"}, Case{20, "power2"}, Case{24, "power3"}, Case{30, "power3"}}) {
        SCOPED_TRACE(c.shot);
        // The victim has 2000 HP, which makes a 1 % hit about 20 and the spread of the rolls easy
        // to read.
        battle({team("D0001")}, {team("D0002", 100, 0, 2000)}, 240);
        ArenaMgr& s = ArenaMgr::getInstance();
        for (int i = 0; i < c.hits; ++i) s.incDuziPower(true, 1);
        arena().useDuziPower();
        EXPECT_TRUE(arena().readyDuziPowerFlag());
        EXPECT_EQ(arena().mySuperPauseT(), 35);
        const ArenaDuziEffSp& fx = *arena().myDuziEffSp();
        EXPECT_EQ(fx.superAni()->parent(), &fx);
        EXPECT_EQ(fx.superAni()->state().currentAnimationName(), "play_01");
        // The shooter's skeleton is held still while the wind-up effect plays.
        EXPECT_EQ(me().skeletonAni()->timeScale(), 0);
        // Stops one frame short of the 35-frame pause, so that the next single frame shows exactly
        // when the shot fires.
        battleFrame(34);
        EXPECT_TRUE(arena().readyDuziPowerFlag());
        battleFrame();
        // Fired: the shooter runs, the other side stays frozen, the gauge is spent.
        EXPECT_FALSE(arena().readyDuziPowerFlag());
        EXPECT_TRUE(arena().usedDuziPowerFlag());
        EXPECT_EQ(me().getNowAni(), AniMgr::ANI_DUZI_POWER);
        EXPECT_EQ(me().skeletonAni()->timeScale(), 1);
        EXPECT_EQ(foe().skeletonAni()->timeScale(), 0);
        EXPECT_EQ(s.myDuziPower(), 0);
        // The player's weapon layer fires the level's shot from the player's fighter.
        EXPECT_EQ(firedWeapon(*arena().myWeaEffSp()), c.shot);
        const AWeaEff& shot = *arena().myWeaEffSp()->powerShootAni();
        // The shot is placed at the shooter's position plus the effect's own offset.
        EXPECT_DOUBLE_EQ(shot.spAni()->x(), me().x() + shot.tx());
        EXPECT_EQ(firedWeapon(*arena().enWeaEffSp()), "");
        // While it plays nothing moves and nothing counts down.
        const double foeX = foe().x();
        // A 10-frame cool-down would end within the 20 frames below if time counted, so finding it
        // still at 10 proves the freeze.
        s.useMySkill(ArenaMgr::SKILL_DASH, 10);
        battleFrame(20);
        EXPECT_EQ(foe().x(), foeX);
        EXPECT_EQ(s.vMyDuziT()[ArenaMgr::SKILL_DASH], 10);
        EXPECT_FALSE(arena().actDash());
        // Each hit takes about 1 % of the victim's HP, ignoring defence, and moves it 4 px back.
        platform::Random::gameplay().script({0, 0.999999});
        arena().hitDuziPower(0.01);
        // 1 % of 2000 is 20; the lowest draw takes a fifth off and gives 16, and the highest, used
        // by the next hit, gives 24.
        EXPECT_EQ(foe().sta(), 2000 - 16);
        arena().hitDuziPower(0.01);
        EXPECT_EQ(foe().sta(), 2000 - 16 - 24);
        // Two hits at 4 px each.
        EXPECT_EQ(foe().x(), foeX + 8);
        // Ends the shot by hand, which frees both fighters; the next battle frame then takes the
        // cool-down from 10 to 9.
        arena().offDuziPower();
        EXPECT_FALSE(arena().usedDuziPowerFlag());
        EXPECT_EQ(me().getNowAni(), AniMgr::ANI_DEFAULT);
        EXPECT_EQ(foe().skeletonAni()->timeScale(), 1);
        battleFrame();
        EXPECT_EQ(s.vMyDuziT()[ArenaMgr::SKILL_DASH], 9);
    }
}

TEST_F(InArenaActionsTest, OtherPlayersStatsStayWithinTheTables) {
    ArenaDuziData record;
    // The save holds values below and above each range, and a defence given as text. The
    // initialiser turns them into usable numbers: negatives become 0, and values that are too
    // large stop at the limit for that stat.
    record.initEnUserData({{"dcode", "D0004"},
                           {"lv", 5000},
                           {"att", -40},
                           {"def", "-3"},
                           {"sta", 2147483647},
                           {"spd", -1},
                           {"ctd", 999999999},
                           {"ctp", 500000},
                           {"skill", -7}});
    EXPECT_EQ(record.duziLv(), DuziMgr::DUZI_MAX_LV);
    EXPECT_EQ(record.duziAtt(), 0);
    EXPECT_EQ(record.duziDef(), 0);
    EXPECT_EQ(record.duziSta(), 9999999);
    EXPECT_EQ(record.duziSpd(), 0);
    EXPECT_EQ(record.duziCtd(), 1000);
    EXPECT_EQ(record.duziCtp(), 1000);
    EXPECT_EQ(record.getDuziUpLv(DuziMgr::DUZI_UPG_SKL), 0);
    // Fought at its most, its rolls stay within an int.
    battle({team("D0001")}, {team("D0008", 999999999, 0, 99999999, 99999, 99999, 9999)});
    // The save asked for 99999999 HP, so the limit also holds on the way through a staged battle.
    EXPECT_EQ(foe().msta(), 9999999);
    platform::Random::gameplay().script({0.999999, 0});
    const AttackValue v = foe().getAtt(2.4);
    EXPECT_EQ(v.kind, "CR");
    // A product beyond the range of an int could come out negative, so a positive amount is what
    // shows that the limits are tight enough.
    EXPECT_GT(v.amount, 0);
}

}  // namespace
