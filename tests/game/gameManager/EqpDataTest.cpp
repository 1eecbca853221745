/*
 * Checks how an equipment item is built from its code and numbers: the code is split into letters,
 * experience sets the level within the grade, and the level raises the one stat that belongs to
 * the type. Later experience changes take the same path, so level and stat are read again after
 * each change. EqpMgr is asked for prices and progress where the grade or type is unknown.
 */
#include <gtest/gtest.h>

#include "gameManager/EqpData.hpp"
#include "gameManager/EqpMgr.hpp"

namespace {

EqpData item(const char* code, int exp, int att = 0, int def = 0, int sta = 0) {
    return EqpData(1, code, att, def, sta, 0, 0, 0, 0, exp);
}

TEST(EqpData, SplitsItsCode) {
    const EqpData hd12 = item("HD12", 0);
    EXPECT_EQ(hd12.type(), "H");
    EXPECT_EQ(hd12.grade(), "D");
    EXPECT_EQ(hd12.sub(), "1");
    EXPECT_EQ(hd12.color(), "2");
    EXPECT_EQ(hd12.typeOrder(), 4);
    EXPECT_EQ(hd12.gradeOrder(), 0);
    EXPECT_EQ(hd12.lv(), 1);

    const EqpData shortCode = item("LS", 0);
    EXPECT_EQ(shortCode.type(), "L");
    EXPECT_EQ(shortCode.grade(), "S");
    EXPECT_EQ(shortCode.sub(), "");
    EXPECT_EQ(shortCode.color(), "");

    // A code from another player's upload may hold anything; letters never split inside.
    const EqpData odd = item("H한1", 0);
    // "한" takes three bytes in UTF-8, so this holds only when the code is split by character; a
    // split by bytes would spill into sub and color.
    EXPECT_EQ(odd.grade(), "한");
    EXPECT_EQ(odd.sub(), "1");
    EXPECT_EQ(odd.color(), "");
}

TEST(EqpData, SortKeys) {
    const struct {
        const char* code;
        int typeOrder, gradeOrder;
    } cases[] = {{"HS11", 4, 4}, {"BA11", 3, 3}, {"LB11", 2, 2}, {"WC11", 1, 1},
                 {"AD11", 0, 0}, {"XZ11", 0, 0}, {"", 0, 0}};
    // Unknown letters and the empty code share order 0 with type A and grade D, so they sort with
    // the lowest known ranks.
    for (const auto& c : cases) {
        const EqpData e = item(c.code, 0);
        EXPECT_EQ(e.typeOrder(), c.typeOrder) << c.code;
        EXPECT_EQ(e.gradeOrder(), c.gradeOrder) << c.code;
    }
}

TEST(EqpData, LevelBonusGoesToTheStatOfItsType) {
    const EqpData headD = item("HD11", 0, 30, 7, 9);
    EXPECT_EQ(headD.att(), 30);

    // Ten levels above the first add 50 attack, 5 for each: 30 + 5 x 10 = 80.
    const EqpData headA = item("HA11", 11160, 30, 7, 9);  // level 11 of grade A
    ASSERT_EQ(headA.lv(), 11);
    EXPECT_EQ(headA.att(), 80);
    EXPECT_EQ(headA.def(), 7);
    EXPECT_EQ(headA.sta(), 9);

    const EqpData headS = item("HS11", 55100, 0);
    EXPECT_EQ(headS.lv(), 20);
    EXPECT_EQ(headS.att(), 190);

    // Four levels above the first add 200 to sta, 50 for each.
    const EqpData legB = item("LB11", 1290, 4, 5, 100);  // level 5
    EXPECT_EQ(legB.sta(), 300);
    EXPECT_EQ(legB.def(), 5);
    EXPECT_EQ(legB.att(), 4);

    const EqpData bodyS = item("BS11", 8600, 6, 10, 20);  // level 5
    EXPECT_EQ(bodyS.def(), 22);
    EXPECT_EQ(bodyS.att(), 6);

    // "W" reads its attack and "A" its percent, but neither gains a level bonus.
    const EqpData weapon = item("WS11", 55100, 12);
    EXPECT_EQ(weapon.att(), 12);
    const EqpData extra(1, "AS11", 0, 0, 0, 0, 0, 0, 3, 55100);
    EXPECT_EQ(extra.atp(), 3);
}

TEST(EqpData, ExperienceMovesTheLevelBothWays) {
    EqpData e = item("HC11", 0, 10);
    e.incExp(144);
    EXPECT_EQ(e.lv(), 3);
    EXPECT_EQ(e.att(), 14);
    // 144 - 75 = 69 is one short of the 70 that starts level 2 of grade C, so both the level and
    // its bonus are taken back.
    e.incExp(-75);
    EXPECT_EQ(e.exp(), 69);
    EXPECT_EQ(e.lv(), 1);
    EXPECT_EQ(e.att(), 10);
    e.incExp(100000);
    EXPECT_EQ(e.lv(), 20);

    // updateLv derives the level from the number passed in and leaves the stored experience, 69 +
    // 100000, as it was.
    e.updateLv(70);
    EXPECT_EQ(e.lv(), 2);
    EXPECT_EQ(e.exp(), 100069);
}

TEST(EqpData, UnknownGradeIsLevelOneWithoutBonus) {
    EqpData e = item("HZ11", 100000, 25);
    EXPECT_EQ(e.lv(), 1);
    EXPECT_EQ(e.att(), 25);
    e.incExp(5000);
    EXPECT_EQ(e.lv(), 1);
    EXPECT_EQ(EqpMgr::getExpForLvup(e), 0);
    EXPECT_EQ(EqpMgr::getExpPer("Z", 1, 10), 0);
    EXPECT_FALSE(EqpMgr::isMaxLv(e));

    // A type no getter knows: level 1 and no bonus whatever its grade and experience.
    EqpData x = item("XS11", 100000, 25, 5, 9);
    EXPECT_EQ(x.lv(), 1);
    EXPECT_EQ(x.att(), 25);
    EXPECT_EQ(x.def(), 5);
    EXPECT_EQ(x.sta(), 9);
    EXPECT_EQ(EqpMgr::getStatusForLv(x), 0);
    // The price still follows the grade: 2800 is the level 1 price of S.
    EXPECT_EQ(EqpMgr::getSellPrice(x), 2800);
    EXPECT_EQ(EqpMgr::getExpForLvup(x), 0);
}

TEST(EqpData, NewMark) {
    EqpData e(5, "BD11", 0, 0, 0, 0, 0, 0, 0, 0, true);
    EXPECT_TRUE(e.newFlag());
    e.setNewFlag(false);
    EXPECT_FALSE(e.newFlag());
    EXPECT_FALSE(item("BD11", 0).newFlag());
}

}  // namespace
