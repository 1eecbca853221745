/*
 * Pins the roster's rules and tables by calling DuziMgr's static functions, so no manager state or
 * loading order is involved. Exp leads to a level, code and level to base stats, and those stats
 * to a battle power, while lab values and prices are looked up by kind and level. The remaining
 * lookups go by dinobot code alone or with a language or slot. Most tests also ask for an unknown
 * code or an index out of range, because each function has its own fallback for them.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameManager/DuziMgr.hpp"

namespace {

// Entry n is the exp at which level n + 1 starts; for n = 3 it is 300 + 10 * 2 * 3 * 4 / 3 = 380.
// The division is exact, since one of three consecutive numbers is a multiple of 3.
TEST(DuziTables, ExperienceTableFollowsItsCurve) {
    const auto& table = DuziMgr::getDuziExpTable();
    ASSERT_EQ(table.size(), 61u);
    for (int n = 0; n <= 60; ++n) {
        EXPECT_EQ(table[static_cast<std::size_t>(n)], 100 * n + 10 * (n - 1) * n * (n + 1) / 3) << "n " << n;
    }
    EXPECT_EQ(table[59], 690300);
    // There is no level 61: the last entry serves as the end of level 60's progress bar.
    EXPECT_EQ(table[60], 725800);
}

// A level starts exactly at its table entry, so 219 is still level 2 and 220 is level 3. Negative
// exp counts as level 1 and anything past the table stays at 60.
TEST(DuziTables, LevelFromExperience) {
    const struct {
        int exp;
        int lv;
    } cases[] = {{-50, 1},   {0, 1},     {99, 1},      {100, 2},     {219, 2},     {220, 3},
                 {4299, 10}, {4300, 11}, {690299, 59}, {690300, 60}, {725800, 60}, {10000000, 60}};
    for (const auto& c : cases) EXPECT_EQ(DuziMgr::calcDuziLv(c.exp), c.lv) << "exp " << c.exp;
}

// Stats grow by a fixed step per level from the level 1 values. For D0001 at level 60 that is 120
// + 59 * 6.5 = 503.5, 10 + 59 = 69 and 2000 + 59 * 95 = 7605.
TEST(DuziTables, BaseStatsPerCodeAndLevel) {
    const struct {
        const char* code;
        int lv;
        double att, def, sta;
    } cases[] = {
        {"D0001", 1, 120, 10, 2000},      {"D0001", 10, 178.5, 19, 2855},    {"D0001", 60, 503.5, 69, 7605},
        {"D0002", 1, 110, 10, 2200},      {"D0002", 60, 446.3, 69, 8690},    {"D0003", 2, 131.8, 5.5, 1840},
        {"D0003", 60, 526.2, 34.5, 7060}, {"D0004", 60, 440.4, 123.2, 7605}, {"D0005", 30, 302.7, 27.3, 5290},
        {"D0006", 29, 312.6, 38, 4470},   {"D0007", 20, 247.3, 29, 3710},    {"D0008", 40, 365.7, 54, 5800},
    };
    for (const auto& c : cases) {
        const auto s = DuziMgr::getDuziStatus(c.code, c.lv);
        // The stats keep their fractions, and steps such as 5.7 have no exact binary form, hence
        // the tolerance.
        EXPECT_NEAR(s.duziAtt, c.att, 1e-9) << c.code << " lv " << c.lv;
        EXPECT_NEAR(s.duziDef, c.def, 1e-9) << c.code << " lv " << c.lv;
        EXPECT_NEAR(s.duziSta, c.sta, 1e-9) << c.code << " lv " << c.lv;
        EXPECT_EQ(s.duziSpd, 100);
        EXPECT_EQ(s.duziCtd, 100);
        EXPECT_EQ(s.duziCtp, 100);
    }
    // An unknown code gets no attack or sta, but the three values that are 100 for the known codes
    // stay at 100.
    const auto other = DuziMgr::getDuziStatus("D0009", 5);
    EXPECT_EQ(other.duziAtt, 0);
    EXPECT_EQ(other.duziSta, 0);
    EXPECT_EQ(other.duziSpd, 100);
}

TEST(DuziTables, LabValuesAndPrices) {
    const struct {
        int kind, lv, value;
    } values[] = {{DuziMgr::DUZI_UPG_ATT, 0, 0},
                  {DuziMgr::DUZI_UPG_ATT, 1, 2},
                  {DuziMgr::DUZI_UPG_ATT, 3, 7},
                  {DuziMgr::DUZI_UPG_ATT, 48, 120},
                  {DuziMgr::DUZI_UPG_ATT, 49, 122},
                  {DuziMgr::DUZI_UPG_DEF, 4, 4},
                  {DuziMgr::DUZI_UPG_DEF, 49, 49},
                  {DuziMgr::DUZI_UPG_STA, 3, 150},
                  {DuziMgr::DUZI_UPG_STA, 49, 2450},
                  {DuziMgr::DUZI_UPG_SKL, 10, 10},
                  {DuziMgr::DUZI_UPG_SKL, 50, 0},
                  {4, 3, 0},
                  {-1, 3, 0}};
    for (const auto& c : values) {
        EXPECT_EQ(DuziMgr::getDuziUpgValue(c.kind, c.lv), c.value) << "kind " << c.kind << " lv " << c.lv;
    }
    for (int lv = 0; lv <= 49; ++lv) {
        EXPECT_EQ(DuziMgr::DUZI_UPG_VALUE[0][static_cast<std::size_t>(lv)], lv * 5 / 2);
        EXPECT_EQ(DuziMgr::DUZI_UPG_VALUE[2][static_cast<std::size_t>(lv)], 50 * lv);
    }

    // The sign tells the currency: negative prices are gold, positive ones energy. The price at a
    // level is for the step to the next one, so level 49 has nothing left to buy and costs 0.
    const struct {
        int kind, lv, price;
    } prices[] = {{0, 0, -400},  {1, 4, -2000},  {2, 8, -6000}, {3, 9, 200}, {0, 19, 1300},
                  {1, 39, 6500}, {2, 48, 11000}, {3, 49, 0},    {0, 60, 0},  {0, -1, 0}};
    for (const auto& c : prices) {
        EXPECT_EQ(DuziMgr::getDuziUpgPrice(c.kind, c.lv), c.price) << "kind " << c.kind << " lv " << c.lv;
    }
    int gold = 0;
    int energy = 0;
    // The first conditional picks the variable to add to, which works because both are int
    // lvalues; the second turns gold prices positive.
    for (int price : DuziMgr::DUZI_UPG_PRICE) (price < 0 ? gold : energy) += price < 0 ? -price : price;
    EXPECT_EQ(gold, 24000);
    EXPECT_EQ(energy, 163500);
}

// The figures fit 20 per attack, 30 per def and 1.1 per sta: 2400 + 300 + 2200 = 4900. D0003 gets
// more than that, 4950 instead of 4575, so the code matters for the result; leaving it out gives
// the same power as D0001.
TEST(DuziTables, BattlePower) {
    EXPECT_EQ(DuziMgr::getArenaDuziPowerNum(120, 10, 2000), 4900);
    EXPECT_EQ(DuziMgr::getArenaDuziPowerNum(120, 10, 2000, "D0001"), 4900);
    EXPECT_EQ(DuziMgr::getArenaDuziPowerNum(125, 5, 1750, "D0003"), 4950);
    EXPECT_EQ(DuziMgr::getArenaDuziPowerNum(178, 19, 2855, "D0001"), 7270);  // 7270.5 floored
    EXPECT_EQ(DuziMgr::getArenaDuziPowerNum(110, 10, 2200, "D0002"), 4920);
    // Another player's upload may carry anything; the power holds at the int range.
    EXPECT_EQ(DuziMgr::getArenaDuziPowerNum(2000000000, 2000000000, 2000000000), 2147483647);
}

TEST(DuziTables, BattleTuning) {
    const auto tyrano = DuziMgr::getDuziDefaultData("D0001");
    EXPECT_EQ(tyrano.dashDist, 150);
    EXPECT_EQ(tyrano.spAttDist, 200);
    EXPECT_EQ(tyrano.skillMul, 1);
    EXPECT_FALSE(tyrano.hasShot);

    const auto brachio = DuziMgr::getDuziDefaultData("D0003");
    EXPECT_EQ(brachio.dashDist, -180);
    EXPECT_EQ(brachio.moveDist, 300);
    EXPECT_EQ(brachio.skillMul, 3.5);
    EXPECT_EQ(brachio.dashDuziMaxT, 480);
    EXPECT_EQ(brachio.superDuziMaxT, 780);
    EXPECT_EQ(brachio.alertY, -230);
    EXPECT_TRUE(brachio.hasShot);
    EXPECT_EQ(brachio.shotTx, 140);
    EXPECT_EQ(brachio.shotTy, -150);

    const auto tricera = DuziMgr::getDuziDefaultData("D0002");
    EXPECT_EQ(tricera.dashSpeed, 5.5);
    EXPECT_EQ(tricera.spPushDist, 200);
    const auto ptera = DuziMgr::getDuziDefaultData("D0007");
    EXPECT_EQ(ptera.dashSpeed, 20);
    EXPECT_EQ(ptera.dashDist2, 225);
    EXPECT_EQ(ptera.alertY, -210);
    EXPECT_EQ(DuziMgr::getDuziDefaultData("D0004").skillMul, 4.5);

    // An unknown code still gets a complete set of values. Next to it, D0001 stands out by its
    // spAttDist of 200 and its skillMul of 1.
    const auto other = DuziMgr::getDuziDefaultData("X");
    EXPECT_EQ(other.dashDist, 150);
    EXPECT_EQ(other.spAttDist, 150);
    EXPECT_EQ(other.spPushDist, 0);
    EXPECT_EQ(other.skillMul, 4);
    EXPECT_EQ(other.dashDuziMaxT, 240);
    EXPECT_FALSE(other.hasShot);
}

// Languages other than "ko" and "ja" get the English label, as "fr" shows. An unknown code has
// scale 1 and empty labels.
TEST(DuziTables, ScaleAnchorsAndLabels) {
    const struct {
        const char* code;
        double scale;
        const char *ko, *ja, *en;
    } rows[] = {
        {"D0001", 1, "보통", "普通", "Normal"},
        {"D0002", 0.9, "보통", "普通", "Normal"},
        {"D0003", 1, "보통", "普通", "Normal"},
        {"D0004", 1, "보통", "普通", "Normal"},
        {"D0005", 1, "어려움", "難しい", "Hard"},
        {"D0006", 1.22, "어려움", "難しい", "Hard"},
        {"D0007", 1.3, "어려움", "難しい", "Hard"},
        {"D0008", 0.95, "아주 어려움", "非常に難しい", "Very Hard"},
        {"D0009", 1, "", "", ""},
    };
    for (const auto& r : rows) {
        // Exact comparison of values like 0.9 and 1.22 holds only while the function returns the
        // plain constant as a double, with no arithmetic on it.
        EXPECT_EQ(DuziMgr::getDuziScale(r.code), r.scale) << r.code;
        EXPECT_EQ(DuziMgr::getDuziDifficult(r.code, "ko"), r.ko) << r.code;
        EXPECT_EQ(DuziMgr::getDuziDifficult(r.code, "ja"), r.ja) << r.code;
        EXPECT_EQ(DuziMgr::getDuziDifficult(r.code, "en"), r.en) << r.code;
        EXPECT_EQ(DuziMgr::getDuziDifficult(r.code, "fr"), r.en) << r.code;
    }

    // Anchors are looked up by code and slot letter and come as points indexed from 0. D0008
    // shares the head anchors of D0001.
    const auto head8 = DuziMgr::getDuziEqpPos("D0008", "H");
    ASSERT_TRUE(head8);
    EXPECT_EQ(*head8, *DuziMgr::getDuziEqpPos("D0001", "H"));
    EXPECT_EQ((*head8)[1], (platform::Point{80, -220}));
    const auto leg7 = DuziMgr::getDuziEqpPos("D0007", "L");
    ASSERT_TRUE(leg7);
    EXPECT_EQ((*leg7)[0], (platform::Point{-260, -10}));
    EXPECT_EQ((*leg7)[1], (platform::Point{-20, -50}));
    EXPECT_EQ((*leg7)[2], (platform::Point{230, -90}));
    EXPECT_EQ((*DuziMgr::getDuziEqpPos("D0004", "H"))[2], (platform::Point{210, -330}));
    // An unknown slot or code gives no anchors at all, so callers have to test the result before
    // using it.
    EXPECT_FALSE(DuziMgr::getDuziEqpPos("D0001", "W"));
    EXPECT_FALSE(DuziMgr::getDuziEqpPos("D0009", "H"));
    EXPECT_FALSE(DuziMgr::getDuziEqpPos("", "H"));
}

TEST(DuziTables, NamesAndRosterIndexes) {
    const struct {
        const char* code;
        int index;
        const char *ko, *ja, *en;
    } rows[] = {
        {"D0001", 0, "티라노사우루스", "ティラノサウルス", "Tyrannosaurus"},
        {"D0002", 1, "트리케라톱스", "トリケラトプス", "Triceratops"},
        {"D0003", 2, "브라키오사우루스", "ブラキオサウルス", "Brachiosaurus"},
        {"D0004", 3, "안킬로사우루스", "アンキロサウルス", "Ankylosaurus"},
        {"D0005", 4, "모사사우루스", "モササウルス", "Mosasaurus"},
        {"D0006", 5, "다크 티렉스", "ダークティラノ", "Dark T-Rex"},
        {"D0007", 6, "프테라노돈", "プテラノドン", "Pteranodon"},
        {"D0008", 7, "아이언 티라노", "アイアンティラノ", "Iron T-Rex"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(DuziMgr::getFrameForCode(r.code), r.index);
        EXPECT_EQ(DuziMgr::getDuziName(r.code, "ko"), r.ko);
        EXPECT_EQ(DuziMgr::getDuziName(r.code, "ja"), r.ja);
        EXPECT_EQ(DuziMgr::getDuziName(r.code, "en"), r.en);
    }
    // getFrameForCode answers 0 for an unknown code, which is also D0001's index. Telling the two
    // apart takes findFrameForCode, which answers -1.
    EXPECT_EQ(DuziMgr::getFrameForCode("D0009"), 0);
    EXPECT_EQ(DuziMgr::getFrameForCode(""), 0);
    EXPECT_EQ(DuziMgr::findFrameForCode("D0009"), -1);
    EXPECT_EQ(DuziMgr::getDuziName("D0009", "en"), "");
}

}  // namespace
