// Whole battles headless, from the screen's first drawing step to the result panel, against
// the in-process server: a stage battle and an arena battle with the player's taps scripted,
// what goes to the server and what the player sees and hears on the way; the same seed and
// taps give the same battle frame by frame, whatever the cosmetic stream draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "game/screens/WholeBattle.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "ui/ArenaReseltInter.hpp"

namespace {

class WholeBattleTest : public BattleTestEnv {
  protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        useServer();
    }

    /// Every fixture piece made again: a new account on a new server, nothing of the last run.
    void freshWorld() {
        TearDown();
        mFrames = 0;
        mNow = START_TIME;
        SetUp();
    }

    WholeBattle driver() {
        return WholeBattle(game(), stage(), fake(), mServer, [this] {
            ++mFrames;
            mNow = START_TIME + mFrames / 60;
        });
    }

    /// A stage battle of stage A at the easiest difficulty, with the account's own dinobot.
    static void stageBattle() {
        ArenaMgr& state = ArenaMgr::getInstance();
        state.initArena(ArenaMgr::BTYPE_1ON1);
        state.setBgType("A");
        state.setDifficulty(0);
    }
    /// An arena battle of the account's first two dinobots against the opponent found.
    static void arenaBattle() {
        DataMgr::getInstance().setSubDuzi(1);
        ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
    }

    /// Taps on the bottom bar every `every` frames, in turn: dash, super, bomb, dinopower.
    static std::vector<WholeBattle::Input> taps(int every, int until, bool withSwitch = false) {
        std::vector<WholeBattle::Input> out;
        std::vector<int> buttons = {ArenaMgr::SKILL_DASH, ArenaMgr::SKILL_SUPER, ArenaMgr::SKILL_WEAPON,
                                    WholeBattle::POWER};
        if (withSwitch) buttons.push_back(ArenaMgr::SKILL_CHANGE);
        for (int f = every, i = 0; f < until; f += every, ++i)
            out.push_back({f, buttons[static_cast<std::size_t>(i) % buttons.size()]});
        return out;
    }

    /// The ids in `wanted` in the order the backend played them, each at its first play.
    std::vector<std::string> firstPlays(const std::vector<std::string>& wanted) {
        std::vector<std::string> out;
        for (const auto& id : sound().played())
            if (std::find(wanted.begin(), wanted.end(), id) != wanted.end() &&
                std::find(out.begin(), out.end(), id) == out.end())
                out.push_back(id);
        return out;
    }
};

TEST_F(WholeBattleTest, AStageBattleFromTheFirstDrawingStepToTheResultPanel) {
    stageBattle();
    WholeBattle::Plan plan;
    plan.gameplaySeed = 7;
    plan.inputs = taps(150, 6000);
    const std::string code = DuziMgr::getInstance().getMyDuziData()->duziCode();
    const WholeBattle::Outcome out = driver().run(plan);
    ASSERT_TRUE(out.started);
    ASSERT_TRUE(out.knockedOut);
    ASSERT_TRUE(out.saved);
    ASSERT_TRUE(out.resultShown);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(out.taps.empty());
    ArenaMgr& state = ArenaMgr::getInstance();
    // The request, as the client sends it, with the rewards the battle computed.
    const nlohmann::ordered_json& save = out.save;
    EXPECT_EQ(save.value("flag", ""), "save_stage_battle");
    EXPECT_EQ(save.value("custno", ""), mCustno);
    EXPECT_EQ(save["gold"].get<int>(), state.getRewardGold());
    EXPECT_EQ(save["energy"].get<int>(), state.getRewardEnergy());
    EXPECT_EQ(save["exp"].get<int>(), state.getRewardExp());
    EXPECT_EQ(save.value("dcode", ""), code);
    // Stage A's easiest difficulty won by the Tyrannosaurus: its table's rewards and VIP point.
    ASSERT_TRUE(out.win);
    EXPECT_EQ(code, "D0001");
    EXPECT_EQ(save["gold"].get<int>(), 300);
    EXPECT_EQ(save["energy"].get<int>(), 10);
    EXPECT_EQ(save["exp"].get<int>(), 30);
    EXPECT_EQ(save["dvip"].get<int>(), 1);
    // A win clears stage A's easiest difficulty: the first character of the stage string.
    const std::string stageString = save.value("stage", "");
    ASSERT_EQ(stageString.size(), 16u);
    EXPECT_EQ(stageString[0] == '1', out.win);
    EXPECT_EQ(out.win, arena().winFlag());
    // READY turns into START, and the last word is the winner's.
    EXPECT_EQ(out.banners, (std::vector<int>{ACenterTxt::TXT_READY, ACenterTxt::TXT_START,
                                             out.win ? ACenterTxt::TXT_WIN : ACenterTxt::TXT_LOSE}));
    EXPECT_EQ(
        firstPlays({SoundMgr::SOUND_START, SoundMgr::SOUND_READY_START, SoundMgr::SOUND_DIE,
                    SoundMgr::SOUND_BOSS_CLEAR, SoundMgr::SOUND_GAMEOVER}),
        (std::vector<std::string>{SoundMgr::SOUND_START, SoundMgr::SOUND_READY_START, SoundMgr::SOUND_DIE,
                                  out.win ? SoundMgr::SOUND_BOSS_CLEAR : SoundMgr::SOUND_GAMEOVER}));
    EXPECT_EQ(playsOf(SoundMgr::SOUND_DIE), 1);
    EXPECT_EQ(sentOf("save_stage_battle"), 1);
}

TEST_F(WholeBattleTest, AnArenaBattleFromTheSearchToTheResultPanel) {
    arenaBattle();
    WholeBattle::Plan plan;
    plan.gameplaySeed = 11;
    plan.inputs = taps(120, 9000, true);
    const WholeBattle::Outcome out = driver().run(plan);
    ASSERT_TRUE(out.started);
    ASSERT_TRUE(out.knockedOut);
    ASSERT_TRUE(out.saved);
    ASSERT_TRUE(out.resultShown);
    EXPECT_EQ(shown(), "");
    ArenaMgr& state = ArenaMgr::getInstance();
    EXPECT_EQ(flags().front(), "search_arena");
    const nlohmann::ordered_json& save = out.save;
    EXPECT_EQ(save.value("flag", ""), "save_arena_battle");
    EXPECT_EQ(save.value("dcode0", ""), DuziMgr::getInstance().getMyDuziData()->duziCode());
    EXPECT_EQ(save.value("dcode1", ""), DuziMgr::getInstance().getMySubDuziData()->duziCode());
    EXPECT_EQ(save["gold"].get<int>(), state.getRewardGold());
    EXPECT_EQ(save["energy"].get<int>(), state.getRewardEnergy());
    EXPECT_EQ(save["exp"].get<int>(), state.getRewardExp());
    EXPECT_EQ(save["diff"].get<int>(), state.rTierDiff());
    EXPECT_EQ(save.value("winF", ""), out.win ? "true" : "false");
    // A first win at the lowest tier, no streak yet: the tier's own rewards.
    ASSERT_TRUE(out.win);
    EXPECT_EQ(save["gold"].get<int>(), 100);
    EXPECT_EQ(save["energy"].get<int>(), 20);
    EXPECT_EQ(save["exp"].get<int>(), 30);
    EXPECT_EQ(save["diff"].get<int>(), 0);
    // The streak counts this battle's win, or ends with the loss.
    EXPECT_EQ(state.winninNum(), out.win ? 1 : 0);
    EXPECT_EQ(out.banners.back(), out.win ? ACenterTxt::TXT_WIN : ACenterTxt::TXT_LOSE);
    EXPECT_EQ(out.banners.front(), ACenterTxt::TXT_READY);
    EXPECT_EQ(
        firstPlays({SoundMgr::SOUND_START, SoundMgr::SOUND_READY_START, SoundMgr::SOUND_DIE}),
        (std::vector<std::string>{SoundMgr::SOUND_START, SoundMgr::SOUND_READY_START, SoundMgr::SOUND_DIE}));
    EXPECT_TRUE(arena().resultInter()->isArena());
}

// The same seed and taps give the same save and the same fighter positions every frame;
// another cosmetic stream changes none of it.
TEST_F(WholeBattleTest, TheSameSeedAndTapsPlayTheSameBattle) {
    for (bool arenaKind : {false, true}) {
        SCOPED_TRACE(arenaKind ? "arena" : "stage");
        WholeBattle::Plan plan;
        plan.gameplaySeed = 23;
        plan.inputs = taps(100, 6000, arenaKind);
        plan.recordPositions = true;
        plan.stopAtSave = true;
        std::vector<WholeBattle::Outcome> runs;
        for (std::uint64_t cosmetic : {2u, 2u, 99u}) {
            freshWorld();
            if (arenaKind)
                arenaBattle();
            else
                stageBattle();
            plan.cosmeticSeed = cosmetic;
            runs.push_back(driver().run(plan));
            ASSERT_TRUE(runs.back().saved);
            // Each world has an account of its own; the rest of the save is the battle's.
            EXPECT_EQ(runs.back().save.value("custno", ""), mCustno);
            runs.back().save.erase("custno");
        }
        for (std::size_t k = 1; k < runs.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(runs[k].save, runs[0].save);
            EXPECT_EQ(runs[k].fightFrames, runs[0].fightFrames);
            EXPECT_EQ(runs[k].taps, runs[0].taps);
            ASSERT_EQ(runs[k].positions.size(), runs[0].positions.size());
            for (std::size_t f = 0; f < runs[0].positions.size(); ++f)
                ASSERT_EQ(runs[k].positions[f], runs[0].positions[f]) << "frame " << f;
        }
    }
}

}  // namespace

namespace {

// Every pairing of the eight dinobots, each on both sides, in stage and arena battles, a few
// seeds each: every battle ends by knock-out within ten minutes of frames. The road to the
// fight is cut short (the VS intro; each battle after the first comes as a rematch on the screen
// already drawn), the fight runs on the animation clock and the screen's
// frame handler with nothing drawn, and the player's side uses its skills on a fixed beat.
class WholeBattlePairingTest : public BattleTestEnv, public ::testing::WithParamInterface<int> {
  protected:
    /// A dinobot at level 10 with its base stats, as a save carries it.
    static nlohmann::json fighter(const std::string& code) {
        const DuziMgr::DuziStatus s = DuziMgr::getDuziStatus(code, 10);
        return team(code, static_cast<int>(s.duziAtt), static_cast<int>(s.duziDef),
                    static_cast<int>(s.duziSta));
    }

    /// Frames to the knock-out's end state, the player acting every 45 frames; -1 when the
    /// battle was not over in ten minutes.
    int fight() {
        for (int f = 0; f < WholeBattle::TEN_MINUTES; ++f) {
            if (arena().playStatus() == InArena::PLAY_END) return f;
            if (f % 45 == 44) {
                switch ((f / 45) % 5) {
                    case 0:
                        arena().actDash();
                        break;
                    case 1:
                        arena().readySuper();
                        break;
                    case 2:
                        arena().readyWeapon();
                        break;
                    case 3:
                        arena().useDuziPower();
                        break;
                    default:
                        arena().changeMyDuzi();
                        break;
                }
            }
            clockFrame();
        }
        return -1;
    }
    /// The screen's frame handler is the fight's only frame listener: the clock and the
    /// handler are the whole frame, without the stage's walk of its display tree.
    void clockFrame() {
        platform::Juggler::defaultJuggler().advanceTime(FRAME);
        arena().enterHandler();
    }
    /// The knock-out's sequence runs to the save, which is taken: nothing of this battle is left
    /// scheduled when the next one comes through the result panel's rematch.
    void toResult() {
        for (int f = 0; f < 400 && !arena().saveWaiting(); ++f) clockFrame();
        ASSERT_TRUE(arena().saveWaiting());
        // The save, not the quest updates a won battle posts without waiting for them.
        for (const auto id : fake().pendingIds())
            for (const auto& sent : fake().requests())
                if (sent.id == id && sent.request.field("myObject").find("\"save_") != std::string::npos)
                    answerId(id, "TRUE");
    }
};

// One case a dinobot of the player's, against every dinobot, so the cases run side by side.
TEST_P(WholeBattlePairingTest, EveryPairingEndsByKnockOut) {
    const auto& codes = DuziMgr::DUZI_CODES;
    const std::string_view mine = codes[static_cast<std::size_t>(GetParam())];
    for (bool arenaKind : {false, true}) {
        {
            for (const auto theirs : codes) {
                for (std::uint64_t seed : {3u, 4u}) {
                    const std::string a(mine), b(theirs);
                    // A stage's computer never takes the player's own dinobot, nor a side two of
                    // one kind: a mirror match is an arena one, each with the next dinobot.
                    if (a == b && !arenaKind) continue;
                    const std::string partner(codes[(DuziMgr::getFrameForCode(a) + 1) % codes.size()]);
                    SCOPED_TRACE((arenaKind ? "arena " : "stage ") + a + " vs " + b + " seed " +
                                 std::to_string(seed));
                    platform::Random::gameplay().seed(seed);
                    if (arenaKind && a == b)
                        battle({fighter(a), fighter(partner)}, {fighter(a), fighter(partner)}, 400, true,
                               true);
                    else if (arenaKind)
                        battle({fighter(a), fighter(b)}, {fighter(b), fighter(a)}, 400, true, true);
                    else
                        battle({fighter(a)}, {fighter(b)}, 400, true, true);
                    const int frames = fight();
                    ASSERT_GE(frames, 0);
                    // One side, and only one, has no fighter with HP left.
                    auto down = [](const std::vector<std::shared_ptr<DuziAni>>& side) {
                        return std::all_of(side.begin(), side.end(),
                                           [](const auto& f) { return f->sta() <= 0; });
                    };
                    EXPECT_NE(down(arena().vMyDuzi()), down(arena().vEnDuzi()));
                    EXPECT_EQ(arena().winFlag(), down(arena().vEnDuzi()));
                    toResult();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachDinobot, WholeBattlePairingTest, ::testing::Range(0, DuziMgr::DUZI_COUNT),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(DuziMgr::DUZI_CODES[static_cast<std::size_t>(param.param)]);
                         });

}  // namespace
