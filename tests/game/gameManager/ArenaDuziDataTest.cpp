/*
 * Checks the record that describes one dinobot in battle. The same class is filled in three ways:
 * from the player's own roster entry, where stats are calculated from experience, labs and armour;
 * from an object sent for another player, where stats are taken over unchanged; and from a stage
 * and difficulty, where the opponent also depends on the player's main dinobot. The tests then
 * follow the record into its saved JSON form, the partner's rest time, the level quest and the
 * attack delay. The managers are singletons, so the roster and main dinobot have to be set before
 * a record that reads them is built.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/gameManager/RosterTestEnv.hpp"
#include "gameManager/ArenaDuziData.hpp"

namespace {

class ArenaDuziDataTest : public RosterTestEnv {
  protected:
    /// Loads a roster whose main dinobot is `mainCode` (all at experience 0).
    static void playAs(const std::string& mainCode) {
        DuziMgr::getInstance().setDuziData(plainDuziList());
        // The main dinobot is chosen by its roster index, which is looked up from the code, so the
        // roster is loaded first.
        DataMgr::getInstance().setUserDuzi(DuziMgr::getFrameForCode(mainCode));
    }

    // initCpuData is given no player, so the main dinobot set by playAs is a hidden input: stage F
    // at difficulty 2 yields D0006 for D0001 but D0008 for D0006. Building the record before
    // playAs would use whichever main dinobot was set earlier.
    static ArenaDuziData cpu(const std::string& mainCode, const char* stage, int difficulty) {
        playAs(mainCode);
        ArenaDuziData record;
        record.initCpuData(stage, difficulty);
        return record;
    }
};

// Just the exact flag "Y" locks an entry; a lower-case "y" does not. Price and opening condition
// depend on the code while locked and fall back to 0 and 1 once unlocked, so D0005 goes from 100
// and 2 to 0 and 1. D0001 has no price of its own and reads 0 and 1 even when locked.
TEST_F(ArenaDuziDataTest, OwnEntryLockRules) {
    const struct {
        const char* code;
        const char* lockf;
        bool locked;
        int price, condition;
    } cases[] = {
        {"D0005", "Y", true, 100, 2},   {"D0007", "Y", true, 500, 8}, {"D0008", "Y", true, 1000, 15},
        {"D0006", "Y", true, 1000, -1}, {"D0001", "Y", true, 0, 1},   {"D0005", "N", false, 0, 1},
        {"D0006", "y", false, 0, 1},    {"D0008", "", false, 0, 1},
    };
    for (const auto& c : cases) {
        ArenaDuziData record;
        record.initUserData(DuziMgr::getFrameForCode(c.code), duziEntry(c.code, 0, c.lockf));
        EXPECT_EQ(record.lockFlag(), c.locked) << c.code << " " << c.lockf;
        EXPECT_EQ(record.lockBuyPrice(), c.price) << c.code << " " << c.lockf;
        EXPECT_EQ(record.lockOpenValue(), c.condition) << c.code << " " << c.lockf;
    }
}

// Values may arrive as numbers or as text, and both must read the same. Fractions are cut, so
// "1.9" becomes lab level 1, and a level past the end of the lab is held at 49, as "75" shows.
TEST_F(ArenaDuziDataTest, OwnEntryFields) {
    ArenaDuziData record;
    record.initUserData(0, {{"dcode", "D0001"},
                            {"exp", "220"},
                            {"a_lv", 3},
                            {"d_lv", "2"},
                            {"h_lv", "1.9"},
                            {"s_lv", "75"},
                            {"lockf", "N"},
                            {"sup_t", "1718140000"},
                            {"stage", ""}});
    EXPECT_EQ(record.duziCode(), "D0001");
    EXPECT_EQ(record.duziExp(), 220);
    EXPECT_EQ(record.duziLv(), 3);
    EXPECT_EQ(record.getDuziUpLv(DuziMgr::DUZI_UPG_ATT), 3);
    EXPECT_EQ(record.getDuziUpLv(DuziMgr::DUZI_UPG_DEF), 2);
    EXPECT_EQ(record.getDuziUpLv(DuziMgr::DUZI_UPG_STA), 1);
    EXPECT_EQ(record.getDuziUpLv(DuziMgr::DUZI_UPG_SKL), 49);  // the lab ends at 49
    // An upgrade number outside the labs reads as 0 instead of reaching past the stored levels.
    EXPECT_EQ(record.getDuziUpLv(7), 0);
    EXPECT_EQ(record.sup_t(), 1718140000);
    EXPECT_EQ(record.stage(), "0000000000000000");
    // Level 3: 133, 12, 2190 plus the labs 7, 2, 50.
    EXPECT_EQ(record.duziAtt(), 140);
    // Defence at level 3 is 10 + 2 x 1 = 12, and defence lab 2 adds 2 more.
    EXPECT_EQ(record.duziDef(), 14);
    EXPECT_EQ(record.duziSta(), 2240);

    ArenaDuziData other;
    // An entry without experience starts at level 1, and a negative lab level is raised to 0. The
    // partner time likewise falls back to 0 when its key is absent.
    other.initUserData(1, {{"dcode", "D0002"}, {"stage", "1010"}, {"a_lv", "-4"}});
    EXPECT_EQ(other.stage(), "1010");
    EXPECT_EQ(other.getDuziUpLv(DuziMgr::DUZI_UPG_ATT), 0);
    EXPECT_EQ(other.duziLv(), 1);
    EXPECT_EQ(other.sup_t(), 0);
}

TEST_F(ArenaDuziDataTest, OwnStatsAreBasePlusLabsPlusWornArmour) {
    ArenaDuziData record;
    record.initUserData(0, duziEntry("D0001", 100));  // level 2
    EXPECT_EQ(record.duziAtt(), 126);                 // 126.5 cut
    EXPECT_EQ(record.duziDef(), 11);
    // Level 2 adds one growth step to each base value: 2000 + 95 HP here, and 10 + 1 defence
    // above.
    EXPECT_EQ(record.duziSta(), 2095);
    EXPECT_EQ(record.duziSpd(), 100);
    EXPECT_EQ(record.duziCtd(), 100);
    EXPECT_EQ(record.duziCtp(), 100);

    // A head piece's defence and HP stay out; its percentages count.
    auto head = std::make_shared<EqpData>(1, "HB11", 20, 40, 300, 3, 4, 5, 0, 300);  // level 2: +3 attack
    auto body = std::make_shared<EqpData>(2, "BD11", 9, 6, 100, 1, 0, 0, 0, 0);
    record.setEqpH(head);
    record.setEqpB(body);
    EXPECT_EQ(record.duziAtt(), 126);  // setters only store
    // Stats are stored results, not worked out on reading, so armour or lab changes stay invisible
    // until this call.
    record.updateDuziStatus();
    // The head piece brings 20 attack plus 3 for its level 2, together 23. The body piece's own 9
    // attack stays out, as do its 100 HP below; it contributes its 6 defence.
    EXPECT_EQ(record.duziAtt(), 126 + 23);
    EXPECT_EQ(record.duziDef(), 11 + 6);
    EXPECT_EQ(record.duziSta(), 2095);
    // Percentages are summed over the worn pieces, whatever their kind: 100 + 3 from the head + 1
    // from the body.
    EXPECT_EQ(record.duziSpd(), 104);
    EXPECT_EQ(record.duziCtd(), 104);
    EXPECT_EQ(record.duziCtp(), 105);

    record.setDuziUpLv(DuziMgr::DUZI_UPG_STA, 49);
    record.updateDuziStatus();
    // The HP lab gives 50 per level, so 49 x 50 = 2450 on top of the level's 2095.
    EXPECT_EQ(record.duziSta(), 2095 + 2450);
    EXPECT_EQ(record.getDuziUpgValue(DuziMgr::DUZI_UPG_STA), 2450);
    // With a second argument the value is worked out for that level, not for the one stored in the
    // record, so this call reads attack lab level 3 without changing anything.
    EXPECT_EQ(record.getDuziUpgValue(DuziMgr::DUZI_UPG_ATT, 3), 7);
    EXPECT_EQ(record.getDuziUpgValue(9), 0);
}

// The own stats are the tables' decimal values cut to whole numbers, for every code and level.
TEST_F(ArenaDuziDataTest, TruncationMatchesTheDecimalTables) {
    // Level-1 value and growth per level in tenths: attack, defence, HP.
    const struct {
        // Tenths keep the expected values in whole-number arithmetic. A growth such as 6.5 or 5.7
        // has to be multiplied and added without error here, otherwise the check would share the
        // rounding it is meant to catch.
        const char* code;
        int att, attStep, def, defStep, sta, staStep;
    } rows[] = {
        {"D0001", 1200, 65, 100, 10, 20000, 950}, {"D0002", 1100, 57, 100, 10, 22000, 1100},
        {"D0003", 1250, 68, 50, 5, 17500, 900},   {"D0004", 1100, 56, 170, 18, 20000, 950},
        {"D0005", 1200, 63, 70, 7, 21000, 1100},  {"D0006", 1250, 67, 100, 10, 19500, 900},
        {"D0007", 1200, 67, 100, 10, 20000, 900}, {"D0008", 1200, 63, 150, 10, 19000, 1000},
    };
    for (const auto& r : rows) {
        for (int lv = 1; lv <= 60; ++lv) {
            ArenaDuziData record;
            // The experience table is indexed from 0, so entry lv - 1 holds a total that reads as
            // level lv.
            const int exp = DuziMgr::DUZI_EXP_TABLE[static_cast<std::size_t>(lv - 1)];
            record.initUserData(DuziMgr::getFrameForCode(r.code), duziEntry(r.code, exp));
            // A wrong level would make the three stat checks below meaningless, so the test stops
            // here in that case.
            ASSERT_EQ(record.duziLv(), lv);
            // Integer division cuts like the game does: D0001 at level 2 is (1200 + 65) / 10 =
            // 126, and D0003's defence is (50 + 5) / 10 = 5.
            EXPECT_EQ(record.duziAtt(), (r.att + r.attStep * (lv - 1)) / 10) << r.code << " lv " << lv;
            EXPECT_EQ(record.duziDef(), (r.def + r.defStep * (lv - 1)) / 10) << r.code << " lv " << lv;
            EXPECT_EQ(record.duziSta(), (r.sta + r.staStep * (lv - 1)) / 10) << r.code << " lv " << lv;
        }
    }
}

// Sent stats are not recalculated from code and level. The tables would give D0004 at level 33 an
// attack of (1100 + 56 x 32) / 10 = 289, yet the sent 410 stands. Text, numbers and fractions are
// accepted side by side, with 6120.7 cut to 6120.
TEST_F(ArenaDuziDataTest, AnotherPlayersDinobotTakesItsStatsAsSent) {
    ArenaDuziData record;
    record.initEnUserData({{"dcode", "D0004"},
                           {"lv", "33"},
                           {"att", "410"},
                           {"def", 77},
                           {"sta", "6120.7"},
                           {"spd", "103"},
                           {"ctd", 110},
                           {"ctp", "100"},
                           {"eqpH", "HS12"},
                           {"eqpB", ""},
                           {"eqpL", "LZ19"},
                           {"skill", "12"}});
    EXPECT_EQ(record.duziCode(), "D0004");
    EXPECT_EQ(record.duziLv(), 33);
    EXPECT_EQ(record.duziAtt(), 410);
    EXPECT_EQ(record.duziDef(), 77);
    EXPECT_EQ(record.duziSta(), 6120);
    EXPECT_EQ(record.duziSpd(), 103);
    EXPECT_EQ(record.duziCtd(), 110);
    EXPECT_EQ(record.duziCtp(), 100);
    EXPECT_EQ(record.getDuziUpLv(DuziMgr::DUZI_UPG_SKL), 12);
    EXPECT_EQ(record.getDuziUpLv(DuziMgr::DUZI_UPG_ATT), 0);
    // The sender gives a level directly, so experience stays 0 and must not be used to derive the
    // level of such a record.
    EXPECT_EQ(record.duziExp(), 0);
    EXPECT_FALSE(record.lockFlag());
    EXPECT_EQ(record.stage(), "");
    ASSERT_TRUE(record.eqpH());
    // Armour arrives as a bare code, so the piece is built from that alone: index 0, level 1 and
    // no attack of its own. Its effect is already contained in the sent stats.
    EXPECT_EQ(record.eqpH()->idx(), 0);
    EXPECT_EQ(record.eqpH()->code(), "HS12");
    EXPECT_EQ(record.eqpH()->att(), 0);
    EXPECT_EQ(record.eqpH()->lv(), 1);
    EXPECT_FALSE(record.eqpB());
    // An unknown grade from an upload is a plain level-1 piece.
    ASSERT_TRUE(record.eqpL());
    EXPECT_EQ(record.eqpL()->lv(), 1);
    EXPECT_EQ(record.eqpL()->sta(), 0);

    // Anything malformed reads as zeros and empty parts; a skill level past the lab is held at 49.
    ArenaDuziData broken;
    broken.initEnUserData({{"dcode", 7}, {"lv", "x"}, {"eqpH", nullptr}, {"skill", 5000}});
    EXPECT_EQ(broken.duziCode(), "7");
    // An unreadable level becomes 0 here, unlike an own entry without experience, which starts at
    // level 1.
    EXPECT_EQ(broken.duziLv(), 0);
    EXPECT_EQ(broken.duziAtt(), 0);
    EXPECT_FALSE(broken.eqpH());
    EXPECT_EQ(broken.getDuziUpLv(DuziMgr::DUZI_UPG_SKL), 49);
    ArenaDuziData none;
    // An array in place of an object leaves the record empty and must not throw.
    none.initEnUserData(nlohmann::json::array());
    EXPECT_EQ(none.duziCode(), "");
}

// The factor 1.4 has no exact binary form, and 2570 x 1.4 in doubles lands a hair below 3598, so a
// plain cut would give 3597. floorTimes has to return the decimal result while still cutting real
// fractions: 312.6 x 1.5 = 468.9 gives 468, and 37 x 1.4 = 51.8 gives 51.
TEST_F(ArenaDuziDataTest, FloorOfTableValuesIsDecimal) {
    const struct {
        double base, factor;
        int result;
    } cases[] = {{2570, 1.4, 3598}, {5170, 1.4, 7238}, {45, 1.4, 63},   {312.6, 1.5, 468},
                 {263.9, 1.4, 369}, {100, 1.1, 110},   {100, 1.8, 180}, {178.5, 1.3, 232},
                 {37, 1.4, 51},     {0, 1.6, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArenaDuziData::floorTimes(c.base, c.factor), c.result) << c.base << " x " << c.factor;
    }
}

// The stat factor is applied to the uncut table value, and the cut comes last. D0003 at level 28
// has 125 + 27 x 6.8 = 308.6 attack; times 1.4 that is 432.04, so 432, whereas cutting to 308
// first would give 431. Level alone does not fix the factor: level 30 in stage E has 1.6, level 35
// in stage F has 1.5. Armour has no visible share in these stats, although three pieces are worn.
TEST_F(ArenaDuziDataTest, ComputerOpponentPerStageAndDifficulty) {
    const struct {
        const char* player;
        const char* stage;
        int difficulty;
        const char* code;
        int lv;
        const char* armour;
        int att, def, sta, spd;
    } cases[] = {
        {"D0001", "A", 0, "D0002", 1, "HD11", 110, 10, 2200, 100},
        {"D0001", "B", 1, "D0003", 7, "HC12", 182, 8, 2519, 110},    // 165.8, 8, 2290 x 1.1
        {"D0002", "C", 2, "D0003", 14, "HB13", 256, 13, 3504, 120},  // 213.4, 11.5, 2920 x 1.2
        {"D0003", "D", 1, "D0001", 20, "HA12", 316, 37, 4946, 130},  // level 20: 1.3
        {"D0003", "D", 2, "D0001", 22, "HA13", 359, 43, 5593, 140},  // level 22: 1.4
        {"D0005", "D", 0, "D0006", 21, "HA11", 362, 42, 5250, 140},  // level 21: 1.4
        {"D0003", "E", 2, "D0002", 28, "HS13", 369, 51, 7238, 140},  // 5170 x 1.4 is 7238
        {"D0005", "E", 0, "D0003", 28, "HS11", 432, 25, 5852, 140},  // level 28: 1.4
        {"D0005", "E", 1, "D0003", 30, "HS12", 515, 31, 6976, 160},  // level 30: 1.6
        {"D0005", "F", 0, "D0008", 35, "HS14", 501, 73, 7950, 150},  // level 35: 1.5
        {"D0005", "F", 1, "D0008", 37, "HS14", 624, 91, 9900, 180},  // level 37: 1.8
        {"D0001", "F", 2, "D0006", 29, "HS14", 468, 57, 6705, 150},
        {"D0006", "F", 2, "D0008", 42, "HS14", 680, 100, 10800, 180},
        {"D0008", "F", 2, "D0001", 54, "HS14", 836, 113, 12663, 180},
    };
    for (const auto& c : cases) {
        const ArenaDuziData record = cpu(c.player, c.stage, c.difficulty);
        const std::string where = std::string(c.player) + " " + c.stage + std::to_string(c.difficulty);
        EXPECT_EQ(record.duziCode(), c.code) << where;
        EXPECT_EQ(record.duziLv(), c.lv) << where;
        // Taking these addresses relies on the armour getters returning references into the
        // record, which outlives the loop.
        for (const auto* part : {&record.eqpH(), &record.eqpB(), &record.eqpL()}) {
            ASSERT_TRUE(*part) << where;
            EXPECT_EQ((*part)->code(), c.armour) << where;
            EXPECT_EQ((*part)->idx(), 0) << where;
        }
        EXPECT_EQ(record.duziAtt(), c.att) << where;
        EXPECT_EQ(record.duziDef(), c.def) << where;
        EXPECT_EQ(record.duziSta(), c.sta) << where;
        EXPECT_EQ(record.duziSpd(), c.spd) << where;
        // The factor also scales the three percentages from their base of 100, so 1.4 turns each
        // of them into 140.
        EXPECT_EQ(record.duziCtd(), c.spd) << where;
        EXPECT_EQ(record.duziCtp(), c.spd) << where;
        EXPECT_EQ(record.getDuziUpLv(DuziMgr::DUZI_UPG_SKL), 10) << where;
        EXPECT_EQ(record.duziExp(), 0) << where;
        EXPECT_FALSE(record.lockFlag()) << where;
    }
}

// A stage outside the tables yields an empty opponent instead of an error: no code, no armour and
// no attack, with level 1 and speed 100 left at their starting values.
TEST_F(ArenaDuziDataTest, ComputerOpponentOutsideTheTables) {
    const ArenaDuziData record = cpu("D0001", "G", 0);
    EXPECT_EQ(record.duziCode(), "");
    EXPECT_EQ(record.duziLv(), 1);
    EXPECT_FALSE(record.eqpH());
    EXPECT_EQ(record.duziAtt(), 0);
    EXPECT_EQ(record.duziSpd(), 100);
}

TEST_F(ArenaDuziDataTest, SaveObjectText) {
    ArenaDuziData bare;
    bare.initUserData(0, duziEntry("D0001", 100));
    // Comparing the dumped text pins the key order too. A plain nlohmann::json object would sort
    // its keys and put "att" before "dcode", so the saved object has to keep insertion order.
    // Unworn armour is written as an empty string, and the level is sent in place of the
    // experience.
    EXPECT_EQ(bare.getSaveObj().dump(),
              R"({"dcode":"D0001","lv":2,"att":126,"def":11,"sta":2095,"spd":100,"ctd":100,"ctp":100,)"
              R"("eqpH":"","eqpB":"","eqpL":"","skill":0})");

    const ArenaDuziData opponent = cpu("D0001", "A", 0);
    EXPECT_EQ(opponent.getSaveObj().dump(),
              R"({"dcode":"D0002","lv":1,"att":110,"def":10,"sta":2200,"spd":100,"ctd":100,"ctp":100,)"
              R"("eqpH":"HD11","eqpB":"HD11","eqpL":"HD11","skill":10})");

    // What goes to the server comes back as the same dinobot.
    ArenaDuziData back;
    // Parsing the text again mirrors the trip to the server and back. The result is equal because
    // stats are stored as sent and armour is rebuilt from its code.
    back.initEnUserData(nlohmann::json::parse(opponent.getSaveObj().dump()));
    EXPECT_EQ(back.getSaveObj(), opponent.getSaveObj());
}

TEST_F(ArenaDuziDataTest, PartnerRestAgainstTheServerClock) {
    serverNow(1718150400);
    ArenaDuziData record;
    record.initUserData(1, duziEntry("D0002"));
    // The time left is not held at 0, so an entry whose rest ended long ago reads negative.
    // Callers have to test for zero or less.
    EXPECT_LT(record.getLeftSubT(), 0);
    record.setSup_t(1718150400 - 100);
    // The rest lasts SUP_TIME seconds from the stored time: with 100 gone, 10700 of 10800 remain.
    EXPECT_EQ(record.getLeftSubT(), 10700);
    record.setSup_t(1718150400 - ArenaMgr::SUP_TIME);
    EXPECT_EQ(record.getLeftSubT(), 0);
}

// updateExp takes a new total, not an increase, and refreshes level and stats by itself, so no
// updateDuziStatus call is needed here. The quest hears the new level from the roster's main
// record; the partner reaches level 5 at 600 without a report.
TEST_F(ArenaDuziDataTest, LevelQuestOnlyForTheMainDinobot) {
    DuziMgr::getInstance().setDuziData(plainDuziList());
    DataMgr::getInstance().setSubDuzi(3);
    const auto main = DuziMgr::getInstance().getMyDuziData();
    const auto sub = DuziMgr::getInstance().getMySubDuziData();
    sub->updateExp(600);
    EXPECT_TRUE(questLevels.empty());
    EXPECT_EQ(sub->duziLv(), 5);
    main->updateExp(900);
    EXPECT_EQ(questLevels, (std::vector<int>{6}));
    EXPECT_EQ(main->duziAtt(), 152);  // level 6: 152.5 cut
    main->updateExp(99);              // a lower total lowers the level
    EXPECT_EQ(main->duziLv(), 1);
    EXPECT_EQ(questLevels, (std::vector<int>{6, 1}));

    // A record that is not in the roster never judges.
    ArenaDuziData loose;
    // This record has the same code as the main dinobot, so the quest check has to go by the
    // roster record itself and not by the code.
    loose.initUserData(0, duziEntry("D0001"));
    loose.updateExp(5000);
    EXPECT_EQ(questLevels.size(), 2u);
}

// The delay is 60 frames at speed 100 and shrinks in proportion: 60 x 100 / 120 = 50. A speed of 0
// falls back to 60 instead of dividing by zero.
TEST_F(ArenaDuziDataTest, AttackCooltime) {
    ArenaDuziData record;
    record.initEnUserData({{"dcode", "D0001"}, {"spd", 100}});
    EXPECT_EQ(record.getDuziAttCooltime(), 60);
    record.initEnUserData({{"dcode", "D0001"}, {"spd", 120}});
    EXPECT_EQ(record.getDuziAttCooltime(), 50);
    record.initEnUserData({{"dcode", "D0001"}, {"spd", 0}});
    EXPECT_EQ(record.getDuziAttCooltime(), 60);
}

}  // namespace
