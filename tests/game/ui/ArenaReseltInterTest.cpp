// The result panel on the real battle screen in the real root, opened the way a battle opens
// it: the rewards computed by the battle state, the save sent by the server client and its
// reply (on the fake transport) calling the screen, which opens the panel before the reply's
// totals are stored. Frames are counted from that reply.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/RankMgr.hpp"
#include "objects/CenterTxt.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "platform/animation/Tween.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/DuziExp.hpp"
#include "ui/PopReward.hpp"
#include "ui/TopMsgBar.hpp"

namespace {

using Json = nlohmann::json;

class ArenaReseltInterTest : public ConnectTestEnv {
  protected:
    /// The battle screen of this battle type, entered as the game enters it.
    void enter(bool arena) {
        ArenaMgr::getInstance().initArena(arena ? ArenaMgr::BTYPE_2ON2 : ArenaMgr::BTYPE_1ON1);
        if (arena) DataMgr::getInstance().setSubDuzi(1);
        completeChange(arena ? "selectSubToArena" : "stageToArena");
        ASSERT_EQ(game().getNowScreen(), "Arena");
        ASSERT_NE(game().inArena()->resultInter(), nullptr);
        // The fight follows the pre-battle screen's hand-over.
        if (const auto& ready = game().inArena()->readyInter()) ready->hide();
        sound().clearLog();
    }
    ArenaReseltInter& panel() { return *game().inArena()->resultInter(); }

    /// A stage battle's end and its accepted save: the server adds the experience won.
    void saveStage(bool win, const std::string& stage = "A", int difficulty = 0) {
        ArenaMgr& arena = ArenaMgr::getInstance();
        arena.setBgType(stage);
        arena.setDifficulty(difficulty);
        arena.initReward();
        arena.calcStageReward(win);
        DataMgr::getInstance().incDuziVip(arena.rVip());
        net().saveStageBattle();
        answer("TRUE", {{"gold", 5000}, {"energy", 300}, {"exp", arena.sExp0() + arena.getRewardExp()}});
    }

    /// An arena battle's end and its accepted save with the server's new standing.
    void saveArena(bool win, int tier, int score, int rank) {
        ArenaMgr& arena = ArenaMgr::getInstance();
        arena.setEnUserData(DataMgr::getInstance().tier(), "Rival", 3, Json::object());
        arena.initReward();
        arena.calcArenaReward(win);
        net().saveArenaBattle();
        answer("TRUE", {{"gold", 5000},
                        {"energy", 300},
                        {"exp0", arena.sExp0() + arena.getRewardExp()},
                        {"exp1", arena.sExp1() + arena.getRewardExp()},
                        {"tier", tier},
                        {"score", score},
                        {"mmr", 1000},
                        {"win", 4},
                        {"lose", 1},
                        {"rewardYN", "N"},
                        {"rank", rank}});
        // The quest uploads that follow the save are not what these tests watch.
        while (!fake().pendingIds().empty()) answer("TRUE");
    }

    static void standing(int tier, int score) {
        DataMgr::getInstance().setTierData(tier, score, 1000, 3, 1, "N", "Y");
    }

    /// Frames stepped until the condition holds (or the limit passes).
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        int n = 0;
        while (!done() && n < limit) {
            frame();
            ++n;
        }
        return n;
    }

    bool buttonsShown() { return panel().btnSp().visible(); }
};

// One battle of each kind, step by step: when each section shows (in frames from the save's
// reply) and what it ends on.
TEST_F(ArenaReseltInterTest, TheSequenceInFramesForEachKindOfBattle) {
    struct Case {
        const char* name;
        bool arena;
        bool win;
        int startTier, startScore, endTier, endScore, rank;
        int third;    // the VIP or tier section
        int change;   // the TIER UP banner or the demotion, 0 for none
        int newMark;  // the new tier mark, 0 for none
        int buttons;
    };
    const std::vector<Case> cases = {
        {"stage win", false, true, 0, 0, 0, 0, 0, 138, 0, 0, 198},
        {"stage loss", false, false, 0, 0, 0, 0, 0, 138, 0, 0, 150},
        {"arena win with promotion", true, true, 0, 950, 1, 20, 37, 138, 198, 312, 342},
        {"arena loss with demotion", true, false, 1, 10, 0, 930, 120, 138, 198, 198, 228},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        standing(c.startTier, c.startScore);
        enter(c.arena);
        if (c.arena)
            saveArena(c.win, c.endTier, c.endScore, c.rank);
        else
            saveStage(c.win);
        const ArenaMgr& arena = ArenaMgr::getInstance();
        ASSERT_TRUE(panel().visible());
        EXPECT_EQ(plays(SoundMgr::SOUND_POP_OPEN), 1);
        EXPECT_EQ(panel().mask().alpha(), 0);
        EXPECT_FALSE(panel().rewardSp().visible());

        EXPECT_EQ(framesUntil([&] { return panel().rewardSp().visible(); }), 18);
        EXPECT_EQ(framesUntil([&] { return panel().expSp().visible(); }), 60);
        EXPECT_EQ(panel().goldNum().num(), arena.getRewardGold());
        EXPECT_EQ(panel().energyNum().num(), arena.getRewardEnergy());
        EXPECT_DOUBLE_EQ(panel().mask().alpha(), ArenaReseltInter::MASK_ALPHA);
        auto& third = c.arena ? panel().tierSp() : panel().vipSp();
        EXPECT_EQ(78 + framesUntil([&] { return third.visible(); }), c.third);
        EXPECT_EQ(panel().expNum().num(), arena.getRewardExp());
        if (c.arena) {
            EXPECT_EQ(panel().tierMark().currentFrame(), c.startTier) << "the standing before the battle";
            EXPECT_EQ(panel().tierNum().num(), c.startScore);
        }
        int at = c.third;
        if (c.change) {
            const int soundsBefore = plays(SoundMgr::SOUND_TIER_UP) + plays(SoundMgr::SOUND_BOSS_WARN);
            at += framesUntil([&] {
                return plays(SoundMgr::SOUND_TIER_UP) + plays(SoundMgr::SOUND_BOSS_WARN) > soundsBefore;
            });
            EXPECT_EQ(at, c.change);
            EXPECT_EQ(plays(c.win ? SoundMgr::SOUND_TIER_UP : SoundMgr::SOUND_BOSS_WARN), 1);
        }
        if (c.newMark) {
            EXPECT_EQ(panel().tierMark().currentFrame(), c.newMark == c.change ? c.endTier : c.startTier);
            at += framesUntil([&] { return panel().tierMark().currentFrame() == c.endTier; });
            EXPECT_EQ(at, c.newMark);
            ASSERT_NE(panel().tierFlash(), nullptr);
            EXPECT_EQ(panel().tierMark().filter(), panel().tierFlash()) << "the new mark flashes";
        }
        at += framesUntil([&] { return buttonsShown(); });
        EXPECT_EQ(at, c.buttons);
        frame(30);
        if (c.arena) {
            EXPECT_EQ(panel().tierMark().filter(), nullptr);
            EXPECT_EQ(panel().tierMark().currentFrame(), c.endTier);
            EXPECT_EQ(panel().tierNum().num(), c.endScore) << "the server's tier points";
            EXPECT_EQ(panel().rankNum().num(), c.rank) << "the server's rank";
            ASSERT_NE(panel().winningBtn(), nullptr);
            EXPECT_TRUE(panel().mainBtn()->visible());
            EXPECT_TRUE(panel().winningBtn()->visible());
        } else {
            EXPECT_EQ(panel().vipTxt().text(),
                      c.win ? "Obtained <font color='#FFCC00'>+1 VIP points!</font>" : "");
            EXPECT_TRUE(panel().mainBtn()->visible());
            EXPECT_TRUE(panel().stageBtn()->visible());
            EXPECT_TRUE(panel().rematchBtn()->visible());
        }
        EXPECT_EQ(panel().goldTxt().text(), "VIP 0% Bonus") << "no streak on a first win";
        EXPECT_EQ(panel().duziExp(0).sExp(), DuziMgr::getInstance().getMyDuziData()->duziExp());
        EXPECT_EQ(panel().duziExp(1).visible(), c.arena);
        if (c.arena) {
            EXPECT_EQ(panel().duziExp(1).sExp(), DuziMgr::getInstance().getMySubDuziData()->duziExp());
        }
    }
}

// The bonus lines by language, with and without a winning streak, and the VIP line.
TEST_F(ArenaReseltInterTest, BonusAndVipLines) {
    struct Case {
        const char* lang;
        int p, s;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"en", 3, 0, "VIP 3% Bonus"},
        {"en", 3, 5, "VIP 3% <font color='#FFCC00'>+winning 5%</font>"},
        {"ko", 0, 50, "VIP 0% <font color='#FFCC00'>+연승 50% 보너스</font>"},
        {"ko", 2, 0, "VIP 2% 보너스"},
        {"ja", 1, 10, "VIP 1% <font color='#FFCC00'>+連勝 10%</font>"},
        {"ja", 1, -5, "VIP 1% ボーナス"},
    };
    for (const Case& c : cases) {
        Lang::set(c.lang);
        EXPECT_EQ(ArenaReseltInter::bonusLine(c.p, c.s), c.line) << c.lang << " " << c.s;
    }
    Lang::set("ko");
    EXPECT_EQ(ArenaReseltInter::vipLine(2), "<font color='#FFCC00'>VIP 포인트 +2</font> 획득!");
    Lang::set("ja");
    EXPECT_EQ(ArenaReseltInter::vipLine(2), "<font color='#FFCC00'>VIP ポイント +2</font> 獲得!");
    Lang::set("en");
}

// The titles in the player's language.
TEST_F(ArenaReseltInterTest, TitlesByLanguage) {
    enter(false);
    const struct {
        const char* lang;
        const char* result;
        const char* reward;
    } cases[] = {{"ko", "전투 결과", "보상 획득!"},
                 {"ja", "戦闘結果", "補償獲得"},
                 {"en", "Battle Result", "Rewards"}};
    for (const auto& c : cases) {
        Lang::set(c.lang);
        ArenaReseltInter result(*game().inArena(), game());
        EXPECT_EQ(result.titleTxt().text(), c.result);
        EXPECT_EQ(result.titleTxt().fontName(), std::string(c.lang) == "ja" ? "Verdana" : "godo");
        box().showPopReward(0, "x", false, "");
        EXPECT_EQ(game().popReward()->titleTxt().text(), c.reward);
        game().popReward()->destroy();
    }
    Lang::reset();
}

// A second win in a row shows the streak beside the VIP bonus on gold and energy, never on
// the experience.
TEST_F(ArenaReseltInterTest, TheSecondArenaWinInARowShowsItsStreak) {
    standing(0, 100);
    enter(true);
    saveArena(true, 0, 120, 40);
    frame(400);
    tapOn(*panel().winningBtn());
    saveArena(true, 0, 140, 30);
    frame(80);
    EXPECT_EQ(panel().goldTxt().text(), "VIP 0% <font color='#FFCC00'>+winning 5%</font>");
    EXPECT_EQ(panel().energyTxt().text(), "VIP 0% <font color='#FFCC00'>+winning 5%</font>");
    EXPECT_EQ(panel().expTxt().text(), "VIP 0% Bonus");
}

// A first clear leaves Stage selection as the only way on, so the stage map plays the unlock.
TEST_F(ArenaReseltInterTest, AFirstClearOffersOnlyTheStageMap) {
    enter(false);
    ArenaMgr::getInstance().initClearAni("A", 0);
    saveStage(true);
    frame(200);
    ASSERT_TRUE(buttonsShown());
    EXPECT_FALSE(panel().mainBtn()->visible());
    EXPECT_TRUE(panel().stageBtn()->visible());
    EXPECT_FALSE(panel().rematchBtn()->visible());
}

// A VIP level reached in this battle brings the root's VIP banner over the panel.
TEST_F(ArenaReseltInterTest, AVipLevelReachedShowsTheBanner) {
    DataMgr& data = DataMgr::getInstance();
    enter(false);
    // One battle point short of the first threshold.
    while (data.vipLv() == 0) data.incDuziVip(1);
    data.incDuziVip(-1);
    ASSERT_EQ(data.vipLv(), 0);
    saveStage(true);
    frame(138);
    EXPECT_TRUE(game().centerTxt()->visible()) << "the VIP level-up banner";
    EXPECT_EQ(plays(SoundMgr::SOUND_TIER_UP), 1);
}

// The Dark T-Rex, unlocked by a stage it was waiting for, is announced on the first result
// after it, and only then.
TEST_F(ArenaReseltInterTest, TheDarkTRexIsAnnouncedOnceOnTheResultAfterItsUnlock) {
    DuziMgr::getInstance().getMyDuziDataForCode(DuziMgr::DARK_TREX)->setLockFlag(true);
    enter(false);
    DataMgr::getInstance().setStageClear("F", 0, "1", 0);
    saveStage(true);
    frame(140);
    EXPECT_FALSE(DuziMgr::getInstance().getMyDuziDataForCode(DuziMgr::DARK_TREX)->lockFlag());
    EXPECT_EQ(game().topMsgBar()->text(), "Dark T-Rex Unlock!");
    frame(400);
    ASSERT_EQ(game().topMsgBar()->barY(), -130) << "the notice has gone";
    game().inArena()->reinitArena();
    net().saveStageBattle();
    answer("TRUE", {{"gold", 500}, {"energy", 30}, {"exp", 90}});
    frame(140);
    EXPECT_EQ(game().topMsgBar()->barY(), -130) << "no second announcement";
}

// Each button leads where it says, after its click.
TEST_F(ArenaReseltInterTest, EachButtonsRoad) {
    struct Case {
        const char* name;
        bool arena;
        std::function<CommonBtn*(ArenaReseltInter&)> button;
        const char* screen;
    };
    const std::vector<Case> cases = {
        {"Main", false, [](ArenaReseltInter& p) { return p.mainBtn(); }, "Game"},
        {"Stage selection", false, [](ArenaReseltInter& p) { return p.stageBtn(); }, "Stage"},
        {"Rematch", false, [](ArenaReseltInter& p) { return p.rematchBtn(); }, "Arena"},
        {"Main after an arena battle", true, [](ArenaReseltInter& p) { return p.mainBtn(); }, "Game"},
        {"Winning Challenge", true, [](ArenaReseltInter& p) { return p.winningBtn(); }, "Arena"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        enter(c.arena);
        if (c.arena)
            saveArena(true, 0, 50, 10);
        else
            saveStage(true);
        frame(400);
        ArenaMgr::getInstance().decMyMissNum();
        const int streak = ArenaMgr::getInstance().winninNum();
        CommonBtn* button = c.button(panel());
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->visible());
        sound().clearLog();
        tapOn(*button);
        EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 1);
        if (std::string(c.screen) == "Arena") {
            EXPECT_FALSE(panel().visible());
            EXPECT_FALSE(panel().armed());
            EXPECT_FALSE(game().isChanging());
            EXPECT_EQ(ArenaMgr::getInstance().getMyMissNum(), 2) << "the next battle's state";
            EXPECT_EQ(ArenaMgr::getInstance().winninNum(), streak) << "the streak carries on";
        } else {
            EXPECT_TRUE(game().isChanging());
            frame(90);
            EXPECT_EQ(game().getNowScreen(), c.screen);
            EXPECT_EQ(ArenaMgr::getInstance().winninNum(), 0) << "leaving ends the streak";
        }
    }
}

// The climb that a panel started ends with it: a rematch's next panel starts its own climb
// alone, and leaving the screen mid-climb leaves nothing that fires.
TEST_F(ArenaReseltInterTest, ARematchOrALeaveEndsTheRunningClimb) {
    // A gain across three levels: 380 exp from the start, which is 0.
    enter(false);
    ArenaMgr& arena = ArenaMgr::getInstance();
    arena.setBgType("A");
    arena.setDifficulty(0);
    arena.initReward();
    arena.calcStageReward(true);
    net().saveStageBattle();
    answer("TRUE", {{"gold", 500}, {"energy", 30}, {"exp", 400}});
    frame(78 + 6 + 20);  // the climb's first level-up
    EXPECT_EQ(plays(SoundMgr::SOUND_LEVELUP), 1);
    // The screen rematches before the climb ends, and the next save opens the panel again.
    game().inArena()->reinitArena();
    net().saveStageBattle();
    answer("TRUE", {{"gold", 600}, {"energy", 40}, {"exp", 400}});
    sound().clearLog();
    frame(400);
    EXPECT_EQ(plays(SoundMgr::SOUND_LEVELUP), 3) << "one climb, from the snapshot, three levels";
    EXPECT_EQ(panel().duziExp(0).tLv(), 4);

    // Leaving mid-climb: nothing the panel or its bars scheduled is left.
    game().inArena()->reinitArena();
    net().saveStageBattle();
    answer("TRUE", {{"gold", 600}, {"energy", 40}, {"exp", 400}});
    frame(78 + 6 + 20);
    // Held here so that they can be asked about after the screen freed them.
    auto bar = panel().duziExp(0).shared_from_this();
    auto shown = panel().shared_from_this();
    game().inArena()->disposeTemporarily();
    EXPECT_FALSE(platform::Tween::isTweening(bar));
    EXPECT_FALSE(platform::Tween::isTweening(shown));
    sound().clearLog();
    frame(200);
    EXPECT_EQ(plays(SoundMgr::SOUND_LEVELUP), 0);
}

// What the player sees: a stage win with its buttons, an arena promotion under its TIER UP
// banner and with the new tier mark. The pictures are looked at by hand.
TEST_F(ArenaReseltInterTest, SnapshotsOfAStageWinAndAnArenaPromotion) {
    auto field = std::make_shared<platform::Quad>(800, 480, 0x8fc46a);
    stage().stage().addChildAt(field, 0);
    DataMgr::getInstance().incDuziVip(40);
    DuziMgr::getInstance().updateMyDuziExp(80);
    enter(false);
    saveStage(true, "C", 1);
    frame(260);
    stage().draw();
    ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / "result_stage_win.png"));

    TearDown();
    SetUp();
    field = std::make_shared<platform::Quad>(800, 480, 0x8fc46a);
    stage().stage().addChildAt(field, 0);
    standing(1, 980);
    enter(true);
    saveArena(true, 2, 35, 12);
    frame(215);
    while (!fake().pendingIds().empty()) answer("TRUE");
    stage().draw();
    ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / "result_arena_tier_up.png"));
    frame(160);
    stage().draw();
    ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / "result_arena_promotion.png"));
}

}  // namespace
