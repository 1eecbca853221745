#include <gtest/gtest.h>

#include <string>

#include "game/gameManager/RosterTestEnv.hpp"

namespace {

class ArenaMgrTest : public RosterTestEnv {
  protected:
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
    for (int player = 0; player < 8; ++player) {
        playAs(player);
        for (int s = 0; s < 6; ++s) {
            const std::string stage(1, "ABCDEF"[s]);
            const auto code = arena.getStageDuziCode(stage);
            ASSERT_TRUE(code);
            EXPECT_EQ(*code, rows[player].opponents[s]) << player << " " << stage;
            EXPECT_NE(*code, DuziMgr::DUZI_CODES[static_cast<std::size_t>(player)]);
            EXPECT_EQ(arena.getGuideLv(stage), rows[player].guide[s]) << player << " " << stage;
            // The computer's dinobot comes at the guide level plus two per difficulty step.
            for (int d = 0; d < 3; ++d) {
                ArenaDuziData cpu;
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
    EXPECT_EQ(arena.getGuideLv(), 30);
    arena.setBgType("F");
    EXPECT_EQ(arena.getGuideLv(), 38);
    EXPECT_EQ(arena.getGuideLv("G"), 1);
    EXPECT_FALSE(arena.getStageDuziCode("G"));
    EXPECT_FALSE(arena.getStageDuziCode(""));
    EXPECT_FALSE(arena.getStageDuziCode("AB"));

    // Without a roster there is no main dinobot to look up.
    DuziMgr::resetInstance();
    EXPECT_EQ(arena.getGuideLv("B"), 1);
    EXPECT_FALSE(arena.getStageDuziCode("B"));
}

}  // namespace
