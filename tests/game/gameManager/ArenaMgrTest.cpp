/*
 * Checks the arena manager against expected values written out in full: its starting state, battle
 * types and win streak, the opponent and level tables, titles, map scroll positions and the marker
 * for a first clear. The manager is a singleton that keeps a current battle type and a current
 * stage letter, and calls that leave those arguments out fall back on them. Opponent and level
 * lookups also depend on DuziMgr's roster and on the dinobot index held by DataMgr, so those tests
 * call playAs first. Titles depend on the language last given to Lang::set.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/gameManager/RosterTestEnv.hpp"

namespace {

class ArenaMgrTest : public RosterTestEnv {
  protected:
    // Gives DuziMgr a roster and makes the dinobot at this index the player's. Stage lookups need
    // both: without a roster they fall back to level 1 and no opponent.
    static void playAs(int index) {
        DuziMgr::getInstance().setDuziData(plainDuziList());
        DataMgr::getInstance().setUserDuzi(index);
    }
};

TEST_F(ArenaMgrTest, StartState) {
    const ArenaMgr& arena = ArenaMgr::getInstance();
    EXPECT_EQ(arena.getBType(), "btype_1on1");
    EXPECT_EQ(arena.bgType(), "A");
    EXPECT_EQ(arena.difficulty(), 0);
    EXPECT_FALSE(arena.hasWinninNum());
    EXPECT_EQ(arena.winninNum(), 0);
    EXPECT_EQ(ArenaMgr::SUP_TIME, 10800);
}

TEST_F(ArenaMgrTest, BattleTypeAndStreakCounter) {
    ArenaMgr& arena = ArenaMgr::getInstance();
    arena.initArena(ArenaMgr::BTYPE_2ON2);
    EXPECT_EQ(arena.getBType(), "btype_2on2");
    // Follows from the battle type: under the starting btype_1on1 the same call is false, as
    // StartState checks.
    EXPECT_TRUE(arena.hasWinninNum());
    arena.setWinninNum(4);
    arena.initArena(ArenaMgr::BTYPE_2ON2);  // a later set-up keeps the streak
    EXPECT_EQ(arena.winninNum(), 4);
    arena.resetWinning();
    EXPECT_EQ(arena.winninNum(), 0);
}

TEST_F(ArenaMgrTest, OpponentAndGuideLevelForEveryDinobotAndStage) {
    // Per player: the opponents A to F, then the guide levels A to F.
    const struct {
        // Indexed by stage, A at 0 to F at 5, in step with the letters picked from "ABCDEF" below.
        const char* opponents[6];
        int guide[6];
    } rows[] = {
        {{"D0002", "D0003", "D0004", "D0005", "D0007", "D0006"}, {1, 5, 10, 15, 20, 25}},
        {{"D0001", "D0004", "D0003", "D0007", "D0005", "D0006"}, {1, 5, 10, 15, 20, 25}},
        {{"D0004", "D0005", "D0007", "D0001", "D0002", "D0006"}, {1, 6, 12, 18, 24, 30}},
        {{"D0003", "D0007", "D0005", "D0002", "D0001", "D0006"}, {1, 6, 12, 18, 24, 30}},
        {{"D0007", "D0001", "D0004", "D0006", "D0003", "D0008"}, {1, 7, 14, 21, 28, 35}},
        {{"D0003", "D0007", "D0002", "D0004", "D0001", "D0008"}, {1, 8, 16, 24, 30, 38}},
        {{"D0005", "D0002", "D0001", "D0003", "D0004", "D0008"}, {1, 8, 16, 24, 30, 38}},
        {{"D0003", "D0004", "D0005", "D0007", "D0006", "D0001"}, {1, 10, 20, 30, 40, 50}},
    };
    const ArenaMgr& arena = ArenaMgr::getInstance();
    // The player index is both the row in the table and the position in DUZI_CODES, so the rows
    // must keep the order of that array.
    for (int player = 0; player < 8; ++player) {
        playAs(player);
        for (int s = 0; s < 6; ++s) {
            const std::string stage(1, "ABCDEF"[s]);
            const auto code = arena.getStageDuziCode(stage);
            // Stops the test on an empty result, because the next lines dereference the optional.
            ASSERT_TRUE(code);
            EXPECT_EQ(*code, rows[player].opponents[s]) << player << " " << stage;
            // No dinobot may meet itself as the stage opponent.
            EXPECT_NE(*code, DuziMgr::DUZI_CODES[static_cast<std::size_t>(player)]);
            EXPECT_EQ(arena.getGuideLv(stage), rows[player].guide[s]) << player << " " << stage;
            // The computer's dinobot comes at the guide level plus two per difficulty step.
            for (int d = 0; d < 3; ++d) {
                ArenaDuziData cpu;
                // For example, player 5 on stage E has guide level 30, so difficulty 2 gives 30 +
                // 2 * 2 = 34.
                cpu.initCpuData(stage, d);
                EXPECT_EQ(cpu.duziCode(), *code);
                EXPECT_EQ(cpu.duziLv(), rows[player].guide[s] + 2 * d) << player << " " << stage << d;
            }
        }
    }
}

TEST_F(ArenaMgrTest, CurrentStageAndOutsideTheTables) {
    ArenaMgr& arena = ArenaMgr::getInstance();
    playAs(5);
    arena.setBgType("E");
    // With no letter given, the stage from setBgType counts: row 5 of the table above has 30 for E
    // and 38 for F.
    EXPECT_EQ(arena.getGuideLv(), 30);
    arena.setBgType("F");
    EXPECT_EQ(arena.getGuideLv(), 38);
    // An unknown stage gives level 1, while the opponent lookup reports it with an empty optional.
    // The letter must match in full, so "AB" is not read as A.
    EXPECT_EQ(arena.getGuideLv("G"), 1);
    EXPECT_FALSE(arena.getStageDuziCode("G"));
    EXPECT_FALSE(arena.getStageDuziCode(""));
    EXPECT_FALSE(arena.getStageDuziCode("AB"));

    // Without a roster there is no main dinobot to look up.
    DuziMgr::resetInstance();
    // With a roster, player 5 would get 8 on stage B, so the 1 shows the fallback at work.
    EXPECT_EQ(arena.getGuideLv("B"), 1);
    EXPECT_FALSE(arena.getStageDuziCode("B"));
}

TEST_F(ArenaMgrTest, TitlesInThreeLanguages) {
    // Letter (or "" for the current stage, B), battle type ("" for the current one) -> ko, ja, en.
    const struct {
        const char* bg;
        std::string_view type;
        const char *ko, *ja, *en;
    } cases[] = {
        {"A", ArenaMgr::BTYPE_1ON1, "오래된 숲", "古びた森", "Old Forest"},
        {"", "", "파괴된 도시", "破壊された都市", "Wrecked City"},
        {"C", "", "바람의 해변", "風の海辺", "Windy Ocean"},
        {"D", ArenaMgr::BTYPE_1ON1, "붉은 사막", "赤い砂漠", "Red Desert"},
        {"E", ArenaMgr::BTYPE_1ON1, "폐쇄된 기지", "閉鎖された基地", "Closed Base"},
        {"F", ArenaMgr::BTYPE_1ON1, "비밀 연구소", "秘密研究所", "Secret Laboratory"},
        {"G", ArenaMgr::BTYPE_1ON1, "", "", ""},
        {"A", ArenaMgr::BTYPE_2ON2, "아레나 배틀", "アリーナバトル", "Arena Battle"},
    };
    ArenaMgr& arena = ArenaMgr::getInstance();
    arena.initArena(ArenaMgr::BTYPE_1ON1);
    // Sets what the empty table entries resolve to: {"", ""} becomes stage B in a 1on1 battle, and
    // {"C", ""} takes its type from initArena.
    arena.setBgType("B");
    for (const auto& c : cases) {
        for (const auto& [lang, expected] :
             {std::pair{"ko", c.ko}, {"ja", c.ja}, {"en", c.en}, {"fr", c.en}}) {
            // "fr" has no titles of its own and must give the English ones.
            Lang::set(lang);
            EXPECT_EQ(arena.getTitleTxt(c.bg, c.type), expected) << c.bg << " " << lang;
        }
    }
    // With no arguments in an arena battle: the arena's title, whatever the stage.
    Lang::set("en");
    arena.initArena(ArenaMgr::BTYPE_2ON2);
    EXPECT_EQ(arena.getTitleTxt(), "Arena Battle");
    // Arguments that are given win over the current 2on2 battle.
    EXPECT_EQ(arena.getTitleTxt("A", ArenaMgr::BTYPE_1ON1), "Old Forest");
}

TEST_F(ArenaMgrTest, UnlockScrollAndFirstClearMarker) {
    // Stages A to C need no scrolling, and from D on each stage adds 211: E is 2 * -211 = -422 and
    // F is 3 * -211 = -633. A letter outside A to F, or an empty one, gets the position of F.
    const struct {
        const char* bg;
        int pos;
    } cases[] = {{"A", 0},    {"B", 0},    {"C", 0},    {"D", -211},
                 {"E", -422}, {"F", -633}, {"G", -633}, {"", -633}};
    for (const auto& c : cases) {
        for (const char* lang : {"ko", "ja", "en"}) {
            Lang::set(lang);
            EXPECT_EQ(ArenaMgr::getStageUnlockPos(c.bg), c.pos) << c.bg << " " << lang;
        }
    }
    ArenaMgr& arena = ArenaMgr::getInstance();
    EXPECT_EQ(arena.stageAniBg(), "");
    EXPECT_EQ(arena.stageAniDifficulty(), 0);
    // The letter and difficulty are kept exactly as passed, so "" with -1 is stored too. That
    // differs from the untouched state, where the difficulty is 0.
    arena.initClearAni("D", 2);
    EXPECT_EQ(arena.stageAniBg(), "D");
    EXPECT_EQ(arena.stageAniDifficulty(), 2);
    arena.initClearAni("", -1);
    EXPECT_EQ(arena.stageAniBg(), "");
    EXPECT_EQ(arena.stageAniDifficulty(), -1);
}

}  // namespace
