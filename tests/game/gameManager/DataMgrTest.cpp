/*
 * Exercises the account state behind DataMgr::getInstance(): VIP points and bonuses, currencies,
 * the dinobot choice and the tier entries. Values go in through setUserInfo, which takes the
 * user_info object and tier list of a game-info reply, or through single setters and increments,
 * and are read back through getters. The nickname differs, as loading hands it to SaveMgr. The
 * tests share one singleton, so several of them count on starting from fresh values. Pushes to the
 * top bar are observed by handing a recorder to init.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTestEnv.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/SaveMgr.hpp"

namespace {

using nlohmann::json;

// Stands in for the top resource bar: records every push.
class RecordingTopBar : public CurrencyDisplay {
  public:
    // One push: 'g' for gold, 'j' for crystals, 'e' for energy, then the new total and whether it
    // was to be animated. The defaulted comparison lets a whole vector of pushes be checked at
    // once, order and length included.
    struct Push {
        char what;
        int value;
        bool animate;
        bool operator==(const Push&) const = default;
    };
    std::vector<Push> pushes;
    void setGold(int value, bool animate) override { pushes.push_back({'g', value, animate}); }
    void setJewel(int value, bool animate) override { pushes.push_back({'j', value, animate}); }
    void setEnergy(int value, bool animate) override { pushes.push_back({'e', value, animate}); }
};

class DataMgrTest : public GameTestEnv {
  protected:
    DataMgr& data() { return DataMgr::getInstance(); }
    // The result is const, so operator[] cannot add an absent key: the fixture must hold both
    // user_info and tier_list.
    void loadFixture() {
        const json result = fixture("gameinfo_reply.json")["result"];
        data().setUserInfo("gameinfo", result["user_info"], result["tier_list"]);
    }
};

// The level comes from bought plus battle points, and a threshold counts as reached when met
// exactly: 16 is still level 2, 17 is level 3. A negative sum gives level 0. The last case adds
// two values whose sum does not fit an int and must still end at level 49.
TEST_F(DataMgrTest, VipLevelsFromThePointTotal) {
    const struct {
        int bought;
        int battle;
        int level;
    } cases[] = {
        {0, 0, 0},         {2, 0, 0},      {3, 0, 1},
        {0, 3, 1},         {5, 0, 1},      {6, 0, 2},
        {12, 3, 2},        {16, 0, 2},     {17, 0, 3},
        {200, 0, 8},       {200, 1, 9},    {201, 0, 9},
        {1174, 0, 19},     {0, 13455, 48}, {13456, 0, 49},
        {10000, 5000, 49}, {-5, 2, 0},     {2000000000, 2000000000, 49},
    };
    for (const auto& c : cases) {
        data().setBuyVip(c.bought);
        // Battle points are changed by an increment, so the current value is subtracted to land on
        // the case's absolute number.
        data().incDuziVip(c.battle - data().getDuziVip());
        EXPECT_EQ(data().vipLv(), c.level) << c.bought << " + " << c.battle;
        EXPECT_EQ(data().calcVipLv(), c.level);
    }
    data().setBuyVip(10000);
    data().incDuziVip(5000 - data().getDuziVip());
    // 10000 + 5000 would be 15000; the total is held at the threshold of level 49.
    EXPECT_EQ(data().getTotalVipPoint(), 13456);
}

// The text shows the points gained since the current level's threshold, but over the next level's
// full threshold, not over the gap between the two. At 4 points that is 4 - 3 = 1 out of 6. From
// 13456 on there is no next level and the bar stays at 0/99999.
TEST_F(DataMgrTest, TheVipBarRunsAgainstTheNextCumulativeThreshold) {
    const struct {
        int points;
        const char* text;
        double fraction;
    } cases[] = {
        {0, "0/3", 0.0},
        {4, "1/6", 1.0 / 6},
        {16, "10/17", 10.0 / 17},  // level 2: 16 - 6 of the threshold 17, never full before level 3
        {13455, "728/13456", 728.0 / 13456},
        {13456, "0/99999", 0.0},
        {99999, "0/99999", 0.0},
    };
    for (const auto& c : cases) {
        // Only bought points are set, so the expected texts hold as long as the battle points are
        // 0.
        data().setBuyVip(c.points);
        const auto [text, fraction] = data().getVipBarStr();
        EXPECT_EQ(text, c.text) << c.points;
        EXPECT_DOUBLE_EQ(fraction, c.fraction) << c.points;
    }
}

// Integer division makes the three bonuses step up in turn: gold at levels 1, 4, 7, energy at 2,
// 5, 8, exp at 3, 6, 9. At level 49 that gives 51 / 3 = 17, 50 / 3 = 16 and 49 / 3 = 16.
TEST_F(DataMgrTest, VipBonusTablesFollowTheirFormulas) {
    for (int lv = 0; lv <= DataMgr::VIP_MAX_LV; ++lv) {
        EXPECT_EQ(DataMgr::VIP_BONUS_GOLD[static_cast<std::size_t>(lv)], (lv + 2) / 3) << lv;
        EXPECT_EQ(DataMgr::VIP_BONUS_ENERGY[static_cast<std::size_t>(lv)], (lv + 1) / 3) << lv;
        EXPECT_EQ(DataMgr::VIP_BONUS_EXP[static_cast<std::size_t>(lv)], lv / 3) << lv;
        // The thresholds must rise strictly, or some level could not be reached. Level 0 has no
        // predecessor to compare with.
        if (lv > 0) {
            EXPECT_GT(DataMgr::VIP_EXP_ARR[static_cast<std::size_t>(lv)],
                      DataMgr::VIP_EXP_ARR[static_cast<std::size_t>(lv - 1)]);
        }
    }
    const struct {
        int points;
        int gold, energy, exp;
    } cases[] = {{0, 0, 0, 0}, {3, 1, 0, 0}, {6, 1, 1, 0}, {17, 1, 1, 1}, {13456, 17, 16, 16}};
    for (const auto& c : cases) {
        data().setBuyVip(c.points);
        EXPECT_EQ(data().getBonosGold(), c.gold) << c.points;
        EXPECT_EQ(data().getBonosEnergy(), c.energy) << c.points;
        EXPECT_EQ(data().getBonosExp(), c.exp) << c.points;
    }
}

// One crystal stands for 40 energy and a started block counts in full, so 41 costs 2. Rounding
// goes up for negative amounts too: -39 gives 0 and only -40 gives -1.
TEST_F(DataMgrTest, EnergyInCrystals) {
    const struct {
        int energy;
        int jewel;
    } cases[] = {{0, 0}, {1, 1}, {40, 1}, {41, 2}, {80, 2}, {27000, 675}, {-39, 0}, {-40, -1}};
    for (const auto& c : cases) EXPECT_EQ(DataMgr::convertEnergyToJewel(c.energy), c.jewel) << c.energy;
}

TEST_F(DataMgrTest, CurrencySettersPushToTheTopBarAndIncrementsOfCrystalsAndEnergyDoNot) {
    RecordingTopBar bar;
    data().init(&bar);
    data().setGold(100);
    data().incGold(50, true);
    data().setJewel(7, true);
    data().incJewel(3);
    data().setEnergy(900);
    data().incEnergy(-100);
    EXPECT_EQ(data().getGold(), 150);
    EXPECT_EQ(data().getJewel(), 10);
    EXPECT_EQ(data().getEnergy(), 800);
    // The increment of gold pushes the new total, 150, not the 50 added. The increments of
    // crystals and energy change the stored values without a push, which is why 10 and 800 do not
    // show up here.
    const std::vector<RecordingTopBar::Push> expected = {
        {'g', 100, false}, {'g', 150, true}, {'j', 7, true}, {'e', 900, false}};
    EXPECT_EQ(bar.pushes, expected);
}

// The reply's main dinobot decides which tier entry tier(), tierscore(), mmr(), win() and lose()
// read, while getTier and getTierScore take an index of their own.
TEST_F(DataMgrTest, AGameInfoReplyLoadsTheAccount) {
    RecordingTopBar bar;
    data().init(&bar);
    loadFixture();
    EXPECT_FALSE(data().tuto());
    EXPECT_EQ(SaveMgr::getInstance().getNick(), "Rexy");
    EXPECT_EQ(data().getUserDuzi(), 2);
    EXPECT_EQ(data().getSubDuzi(), 1);
    EXPECT_EQ(data().getJewel(), 135);
    EXPECT_EQ(data().getGold(), 48200);
    EXPECT_EQ(data().getEnergy(), 3100);
    EXPECT_EQ(data().slotEqp(), 25);
    EXPECT_EQ(data().myMaxUpg(), 7);
    EXPECT_EQ(data().getBuyVip(), 12);
    EXPECT_EQ(data().getDuziVip(), 3);
    EXPECT_EQ(data().vipLv(), 2);  // 15 points reach 6 but not 17: VIP 3
    EXPECT_EQ(data().pack_a(), 1);
    EXPECT_EQ(data().pack_b(), 0);
    EXPECT_EQ(data().free_ge(), 2);
    EXPECT_EQ(data().free_ee(), 1);
    EXPECT_EQ(data().free_je(), 0);
    EXPECT_EQ(data().getSkillLv(0), 5);
    EXPECT_EQ(data().getSkillLv(1), 2);
    EXPECT_EQ(data().getPowerLv(0), 3);
    EXPECT_EQ(data().getPowerLv(1), 1);
    // The main dinobot is index 2.
    EXPECT_EQ(data().tier(), 2);
    EXPECT_EQ(data().tierscore(), 880);
    EXPECT_EQ(data().mmr(), 1502);
    EXPECT_EQ(data().win(), 40);
    EXPECT_EQ(data().lose(), 21);
    EXPECT_TRUE(data().arenaFlag());
    EXPECT_EQ(data().getTier(7), 3);
    EXPECT_EQ(data().getTierScore(0), 340);
    // Loading pushes nothing to the top bar.
    EXPECT_TRUE(bar.pushes.empty());
}

// Numbers may arrive as text or as fractions. Text with trailing letters counts as 0 and not as
// its leading 12, fractions are cut toward zero (7.9 to 7, -3.7 to -3), and an empty nickname
// leaves the saved one alone.
TEST_F(DataMgrTest, MissingOrOddValuesReadAsZeroAndNotYes) {
    SaveMgr::getInstance().setNick("Before");
    data().setUserInfo("gameinfo",
                       json{{"tuto", "y"},
                            {"nick", ""},
                            {"jewel", "12abc"},
                            {"user_gold", 7.9},
                            {"user_energy", "-3.7"},
                            {"user_duzi", "9"}},
                       json::array());
    EXPECT_FALSE(data().tuto());  // only the exact "Y" is yes
    EXPECT_EQ(SaveMgr::getInstance().getNick(), "Before");
    EXPECT_EQ(data().getJewel(), 0);
    EXPECT_EQ(data().getGold(), 7);
    EXPECT_EQ(data().getEnergy(), -3);
    EXPECT_EQ(data().slotEqp(), 0);      // a missing slot count is 0, not the default 20
    EXPECT_EQ(data().getUserDuzi(), 0);  // no such dinobot: the first one
    // A null tier list is accepted just like an empty one.
    data().setUserInfo("gameinfo", json{{"tuto", "Y"}}, json());
    EXPECT_TRUE(data().tuto());
}

TEST_F(DataMgrTest, ANewAccountDoesNotInheritTheTiersOfTheLastOne) {
    loadFixture();
    ASSERT_EQ(data().getTier(7), 3);
    // A second account whose tier list covers only two dinobots.
    data().setUserInfo("continue_user_db_gameinfo", json{{"user_duzi", "7"}, {"user_gold", "10"}},
                       json::array({{{"tier", "4"}, {"score", "9"}, {"arenaYN", "Y"}}, {{"tier", "1"}}}));
    EXPECT_EQ(data().getTier(0), 4);
    EXPECT_EQ(data().getTier(1), 1);
    EXPECT_EQ(data().getUserDuzi(), 7);
    // The main dinobot is now index 7, which the short list does not cover, so its tier values
    // must be 0 and not those loaded by the first account. The "Y" in entry 0 does not raise the
    // flag for it either.
    EXPECT_EQ(data().tier(), 0);
    EXPECT_EQ(data().tierscore(), 0);
    EXPECT_EQ(data().mmr(), 0);
    EXPECT_FALSE(data().arenaFlag());
    EXPECT_EQ(data().getTier(2), 0);
    EXPECT_EQ(data().getSkillLv(0), 0);
    EXPECT_EQ(data().vipLv(), 0);
}

// The tiers run 0 to 4 twice, so index 7 holds 7 % 5 = 2. Entry 8 carries a 3, and reading 0 there
// shows that it was dropped.
TEST_F(DataMgrTest, MoreThanEightTierEntriesAreIgnoredPastTheRoster) {
    json tiers = json::array();
    for (int i = 0; i < 10; ++i) tiers.push_back({{"tier", i % 5}});
    data().setUserInfo("gameinfo", json::object(), tiers);
    EXPECT_EQ(data().getTier(7), 2);
    EXPECT_EQ(data().getTier(8), 0);
}

// setTierData takes no index: it writes to whichever dinobot is the main one, so setUserDuzi has
// to come first.
TEST_F(DataMgrTest, TheArenaSaveUpdatesTheMainDinobotsTier) {
    data().setUserDuzi(3);
    data().setTierData(2, 410, 1333, 5, 6, "N", "Y");
    EXPECT_EQ(data().tier(), 2);
    EXPECT_EQ(data().getTier(3), 2);
    EXPECT_EQ(data().tierscore(), 410);
    EXPECT_EQ(data().mmr(), 1333);
    EXPECT_EQ(data().win(), 5);
    EXPECT_EQ(data().lose(), 6);
    EXPECT_TRUE(data().arenaFlag());
    data().setTierData(1, 0, 0, 0, 0, "Y", "N");  // "N" leaves the flag as it was
    EXPECT_TRUE(data().arenaFlag());
    // Index 0 was not the main dinobot during either save, so its tier is untouched.
    EXPECT_EQ(data().getTier(0), 0);
}

// init() resets to a new account's values, where the slot count starts at 20. That differs from
// loading a reply without a slot count, which gives 0.
TEST_F(DataMgrTest, DefaultsAfterInit) {
    data().setGold(5);
    data().setSubDuzi(4);
    data().setSlotEqp(60);
    data().init();
    EXPECT_EQ(data().getGold(), 0);
    EXPECT_EQ(data().getSubDuzi(), 1);
    EXPECT_EQ(data().getUserDuzi(), 0);
    EXPECT_EQ(data().slotEqp(), 20);
    EXPECT_FALSE(data().tuto());
}

// Valid indexes are 0 to 7. A refused setter keeps the previous choice instead of clamping or
// resetting it, and the getters answer 0 outside the range.
TEST_F(DataMgrTest, DinobotChoiceOutsideTheRosterIsRefused) {
    data().setUserDuzi(5);
    data().setUserDuzi(8);
    data().setUserDuzi(-1);
    EXPECT_EQ(data().getUserDuzi(), 5);
    data().setSubDuzi(6);
    data().setSubDuzi(99);
    EXPECT_EQ(data().getSubDuzi(), 6);
    EXPECT_EQ(data().getTier(-2), 0);
    EXPECT_EQ(data().getTierScore(8), 0);
}

// Grades 0 to 4 map to D, C, B, A, S; numbers on either side of that range fall back to "D".
TEST_F(DataMgrTest, GradeLetters) {
    const char* expected[] = {"D", "C", "B", "A", "S", "D"};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(DataMgr::getGradeString(n), expected[n]);
    EXPECT_EQ(DataMgr::getGradeString(-1), "D");
}

}  // namespace
