/*
 * Checks the equipment manager in two halves. The EqpTables tests call static lookups that need no
 * inventory: level from experience, prices, icon frames and names. The EqpMgrTest tests fill the
 * single manager through setUserEqpData, which sorts a flat list into one inventory per dinobot,
 * and then draw, sell, list and count items there. The main dinobot and the slot limit come from
 * DataMgr and worn items from DuziMgr, so a test sets those before it asks a question that depends
 * on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameManager/RosterTestEnv.hpp"

namespace {

// Mixes numbers and numeric strings on purpose of coverage, since both forms have to load as
// integers. There is no "atp" key, and the loaded item then reads 0 for it.
nlohmann::json eqpEntry(int idx, const std::string& code, const std::string& owner, int exp = 0) {
    return {{"idx", std::to_string(idx)},
            {"code", code},
            {"duzi_code", owner},
            {"att", "3"},
            {"def", 4},
            {"sta", "50"},
            {"spd", "1"},
            {"ctd", 2},
            {"ctp", "3"},
            {"exp", std::to_string(exp)}};
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the
// membership.
std::vector<int> ids(const EqpMgr::EqpList& list) {
    std::vector<int> out;
    for (const auto& item : list) out.push_back(item->idx());
    return out;
}

class EqpMgrTest : public RosterTestEnv {};

TEST(EqpTables, LevelFromExperienceForEveryGrade) {
    const char* grades[] = {"D", "C", "B", "A", "S"};
    for (int g = 0; g < 5; ++g) {
        for (int lv = 2; lv <= 20; ++lv) {
            // Row lv - 1 holds the experience at which level lv begins, and the columns run D, C,
            // B, A, S like the array above. One point less therefore still belongs to the level
            // before.
            const int threshold =
                EqpMgr::EQP_EXP_TABLE[static_cast<std::size_t>(lv - 1)][static_cast<std::size_t>(g)];
            EXPECT_EQ(EqpMgr::getLvForExp(grades[g], threshold - 1), lv - 1) << grades[g] << " lv " << lv;
            EXPECT_EQ(EqpMgr::getLvForExp(grades[g], threshold), lv) << grades[g] << " lv " << lv;
        }
        EXPECT_EQ(EqpMgr::getLvForExp(grades[g], 0), 1);
        EXPECT_EQ(EqpMgr::getLvForExp(grades[g], 10000000), 20);
    }
    // The steps between levels as the table was designed.
    for (int lv = 2; lv < 20; ++lv) {
        // Each difference is the cost of going from lv to lv + 1. For D at lv 2 it is 15 + 1 = 16,
        // so level 2 starts at 15 and level 3 at 31.
        const auto& row = EqpMgr::EQP_EXP_TABLE[static_cast<std::size_t>(lv - 1)];
        const auto& next = EqpMgr::EQP_EXP_TABLE[static_cast<std::size_t>(lv)];
        EXPECT_EQ(next[0] - row[0], 15 + (lv - 1)) << "D";
        EXPECT_EQ(next[1] - row[1], 70 + 4 * (lv - 1)) << "C";
        EXPECT_EQ(next[2] - row[2], 300 + 15 * (lv - 1)) << "B";
        EXPECT_EQ(next[4] - row[4], 2000 + 100 * (lv - 1)) << "S";
        // Grade A counts from lv - 2 because its first step is a separate 900: level 2 starts at
        // 900, level 3 at 900 + 980 = 1880 and level 4 at 1880 + 1020 = 2900.
        EXPECT_EQ(next[3] - row[3], 980 + 40 * (lv - 2)) << "A";
    }
    const struct {
        const char* grade;
        int exp, lv;
    } cases[] = {{"D", 14, 1},     {"D", 15, 2},     {"D", 456, 20},
                 {"A", 24659, 19}, {"A", 24660, 20}, {"S", 100000, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(EqpMgr::getLvForExp(c.grade, c.exp), c.lv) << c.grade << " " << c.exp;
}

TEST(EqpTables, ProgressAndMissingExperience) {
    const EqpData d(1, "HD11", 0, 0, 0, 0, 0, 0, 0, 5);
    // Level 2 of D starts at 15, so 5 points leave 10 to go, and the progress is 5 of 15.
    EXPECT_EQ(EqpMgr::getExpForLvup(d), 10);
    EXPECT_DOUBLE_EQ(EqpMgr::getExpPer("D", d.lv(), d.exp()), 5.0 / 15.0);
    const EqpData s(1, "HS11", 0, 0, 0, 0, 0, 0, 0, 100000);
    EXPECT_EQ(EqpMgr::getExpForLvup(s), 0);
    // At the top level there is no next step to divide by, so progress reads 0 and not 1; isMaxLv
    // is what tells a full item from a fresh one.
    EXPECT_EQ(EqpMgr::getExpPer("S", s.lv(), s.exp()), 0);
    EXPECT_TRUE(EqpMgr::isMaxLv(s));
    // A weapon is not at the maximum level even with more experience than the 55100 that S needs
    // for level 20.
    const EqpData w(1, "WS11", 0, 0, 0, 0, 0, 0, 0, 100000);
    EXPECT_FALSE(EqpMgr::isMaxLv(w));
    // Progress counts from the start of the current level: 1390 - 900 = 490 out of the 980 between
    // levels 2 and 3.
    EXPECT_DOUBLE_EQ(EqpMgr::getExpPer("A", 2, 1390), 490.0 / 980.0);
}

TEST(EqpTables, PricesAndMaterialValues) {
    const struct {
        const char* code;
        int exp;  // gives the level
        int matPrice, matExp, sell, evol;
    } cases[] = {
        {"HD11", 0, 20, 10, 20, 300},              // D level 1
        {"HC11", 144, 80, 70, 96, 1000},           // C level 3: 40 + 15 x 2, 80 + 8 x 2
        {"BB11", 945, 400, 380, 490, 8000},        // B level 4
        {"LA11", 3960, 1200, 1220, 1440, 20000},   // A level 5
        {"HS11", 55100, 2800, 8700, 6600, 50000},  // S level 20: 2800 + 200 x 19
        {"HZ11", 5000, 20, 10, 20, 300},           // unknown grade: level 1, read as D
    };
    // The level raises the material experience and the selling price, but not the price of using
    // the item as material. The S item at level 20 still costs 2800 there while it sells for 6600,
    // and the C item costs 80 while it sells for 96.
    for (const auto& c : cases) {
        const EqpData e(1, c.code, 0, 0, 0, 0, 0, 0, 0, c.exp);
        EXPECT_EQ(EqpMgr::getUpgMatPrice(e), c.matPrice) << c.code;
        EXPECT_EQ(EqpMgr::getUpgMatExp(e), c.matExp) << c.code;
        EXPECT_EQ(EqpMgr::getSellPrice(e), c.sell) << c.code;
        EXPECT_EQ(EqpMgr::getEvolPrice(e), c.evol) << c.code;
    }
}

TEST(EqpTables, IconFrames) {
    const struct {
        const char* code;
        int frame;
    } cases[] = {{"HD11", 0},  {"HD12", 1},  {"HD13", 2},  {"HC11", 3},  {"BB12", 7}, {"LA12", 10},
                 {"HA13", 11}, {"HS11", 12}, {"HS14", 15}, {"HS19", 12}, {"HZ12", 1}, {"", 0}};
    // Each grade starts a block of three frames (D 0, C 3, B 6, A 9, S 12) and the last digit of
    // the code picks the place in it: BB12 gives 6 + 1 = 7. S has a fourth color, so HS14 gives
    // 15. A digit beyond the colors, as in HS19, falls back to the first frame of the block, and
    // an unknown grade uses the block of D.
    for (const auto& c : cases) EXPECT_EQ(EqpMgr::getEqpImgFrm(c.code), c.frame) << c.code;
}

TEST(EqpTables, ThumbnailFrameNames) {
    const EqpData body(1, "BA12", 0, 0, 0, 0, 0, 0, 0, 0);
    // The name is the type, the dinobot index and the icon frame padded to four digits: index 2
    // and frame 9 + 1 = 10 give "2" and "0010".
    EXPECT_EQ(EqpMgr::getEqpThumbName(&body, 2), "thumbBody20010");
    const EqpData head(1, "HD11", 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(EqpMgr::getEqpThumbName(&head, 0), "thumbHead00000");
    const EqpData leg(1, "LS14", 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(EqpMgr::getEqpThumbName(&leg, 7), "thumbLeg70015");
    const EqpData weapon(1, "WS11", 0, 0, 0, 0, 0, 0, 0, 0);
    // Types without a thumbnail and a null item both give an empty name, so callers need to handle
    // "".
    EXPECT_EQ(EqpMgr::getEqpThumbName(&weapon, 1), "");
    EXPECT_EQ(EqpMgr::getEqpThumbName(nullptr, 1), "");
}

TEST(EqpTables, NamesInThreeLanguages) {
    const EqpData hd12(1, "HD12", 0, 0, 0, 0, 0, 0, 0, 0);
    // The last digit selects the color, 2 being yellow; the digit before it does not show in the
    // name.
    EXPECT_EQ(EqpMgr::getEqpName(&hd12, "ko"), "D급 머리 - 옐로우");
    EXPECT_EQ(EqpMgr::getEqpName(&hd12, "ja"), "D等級頭 - 黄");
    EXPECT_EQ(EqpMgr::getEqpName(&hd12, "en"), "D level Head - Yellow");
    const EqpData bs11(1, "BS11", 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(EqpMgr::getEqpName(&bs11, "en"), "S level Body - Red");
    EXPECT_EQ(EqpMgr::getEqpName(&bs11, "ko"), "S급 몸 - 레드");
    const EqpData la14(1, "LA14", 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(EqpMgr::getEqpName(&la14, "ja"), "A等級足鎧 - 青");
    // A language without its own texts gets the English ones.
    EXPECT_EQ(EqpMgr::getEqpName(&la14, "de"), "A level Leg - Blue");
    const EqpData ws11(1, "WS11", 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(EqpMgr::getEqpName(&ws11, "en"), "");
    EXPECT_EQ(EqpMgr::getEqpName(nullptr, "en"), "");

    // Without a language argument the name follows the global Lang setting. It is reset at the end
    // because this test has no fixture to restore it.
    Lang::set("ko");
    EXPECT_EQ(EqpMgr::getEqpName(&hd12), "D급 머리 - 옐로우");
    Lang::set("ja");
    EXPECT_EQ(EqpMgr::getEqpName(&hd12), "D等級頭 - 黄");
    Lang::reset();
    EXPECT_EQ(EqpMgr::getEqpName(&hd12), "D level Head - Yellow");
}

TEST_F(EqpMgrTest, BuildsInventoriesFromTheArmourList) {
    EqpMgr& eqp = EqpMgr::getInstance();
    eqp.setUserEqpData(nlohmann::json::array(
        {eqpEntry(11, "HD12", "D0001", 15), eqpEntry(12, "BA11", "D0002", 900), eqpEntry(13, "LS11", "D0009"),
         eqpEntry(14, "LC13", "D0001"), eqpEntry(15, "HB11", "")}));
    // "D0001" maps to inventory 0 and "D0002" to 1. Item 13, whose owner is outside the eight
    // dinobots, and item 15, with an empty owner, land in no inventory.
    EXPECT_EQ(ids(eqp.getEqpDataAll(0)), (std::vector<int>{11, 14}));
    EXPECT_EQ(ids(eqp.getEqpDataAll(1)), (std::vector<int>{12}));
    for (int i = 2; i < 8; ++i) EXPECT_TRUE(eqp.getEqpDataAll(i).empty());

    const auto hd = eqp.getEqpDataByIdx(0, 11);
    ASSERT_TRUE(hd);
    EXPECT_EQ(hd->code(), "HD12");
    EXPECT_EQ(hd->lv(), 2);
    // The entry says 3; 15 experience makes the head level 2 of grade D, which adds 1.
    EXPECT_EQ(hd->att(), 4);
    EXPECT_EQ(hd->def(), 4);
    EXPECT_EQ(hd->sta(), 50);
    EXPECT_EQ(hd->spd(), 1);
    EXPECT_EQ(hd->ctd(), 2);
    EXPECT_EQ(hd->ctp(), 3);
    EXPECT_EQ(hd->atp(), 0);
    EXPECT_FALSE(hd->newFlag());
    // The lookup stays inside one inventory, so an item held by another dinobot is not found, and
    // an index past the last dinobot gives null.
    EXPECT_FALSE(eqp.getEqpDataByIdx(1, 11));
    EXPECT_FALSE(eqp.getEqpDataByIdx(9, 11));

    // The main dinobot is index 0 until the account says otherwise.
    EXPECT_EQ(&eqp.getEqpDataAll(), &eqp.getEqpDataAll(0));

    // Without a list nothing changes; an empty list empties every inventory.
    eqp.setUserEqpData(nullptr);
    // Null and a plain object both count as no list, so the two items loaded before are still
    // there.
    eqp.setUserEqpData(nlohmann::json::object());
    EXPECT_EQ(eqp.getEqpDataAll(0).size(), 2u);
    eqp.setUserEqpData(nlohmann::json::array());
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(eqp.getEqpDataAll(i).empty());
    EXPECT_TRUE(eqp.getEqpDataAll(-7).empty());
}

TEST_F(EqpMgrTest, DrawsSalesAndNewMarks) {
    EqpMgr& eqp = EqpMgr::getInstance();
    eqp.setUserEqpData(nlohmann::json::array({eqpEntry(1, "HD11", "D0003", 30)}));
    EXPECT_FALSE(eqp.getNewFlagEqp(2));

    // A drawn item carries no experience whatever the entry says, and the new mark.
    const auto drawn = eqp.inputBuyEqp(2, eqpEntry(2, "BS12", "D0003", 9999));
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->exp(), 0);
    EXPECT_EQ(drawn->lv(), 1);
    EXPECT_TRUE(drawn->newFlag());
    // The returned pointer is the stored item itself. That is why unsetNewFlagEqp, called on the
    // inventory, also clears the mark seen through drawn.
    EXPECT_EQ(eqp.getEqpDataByIdx(2, 2), drawn);
    EXPECT_TRUE(eqp.getNewFlagEqp(2));
    // The valid indexes are 0 to 7; for 8 nothing is added and the result is null.
    EXPECT_FALSE(eqp.inputBuyEqp(8, eqpEntry(3, "BS12", "D0003")));

    eqp.unsetNewFlagEqp(2);
    EXPECT_FALSE(eqp.getNewFlagEqp(2));
    EXPECT_FALSE(drawn->newFlag());

    // An unknown item id or, further down, an unusable dinobot index removes nothing.
    eqp.removeSellEqp(2, 99);
    EXPECT_EQ(eqp.getEqpDataAll(2).size(), 2u);
    eqp.removeSellEqp(2, 1);
    EXPECT_EQ(ids(eqp.getEqpDataAll(2)), (std::vector<int>{2}));
    eqp.removeSellEqp(-3, 2);
    EXPECT_EQ(eqp.getEqpDataAll(2).size(), 1u);
}

TEST_F(EqpMgrTest, SortOrderAndMaterialCandidates) {
    EqpMgr& eqp = EqpMgr::getInstance();
    eqp.setUserEqpData(nlohmann::json::array({
        eqpEntry(1, "LS11", "D0001", 0),    // leg S 1
        eqpEntry(2, "HD11", "D0001", 66),   // head D 5
        eqpEntry(3, "HD12", "D0001", 105),  // head D 7
        eqpEntry(4, "BA11", "D0001", 0),    // body A 1
        eqpEntry(5, "HS11", "D0001", 0),    // head S 1
        eqpEntry(6, "HD13", "D0001", 0),    // head D 1
        eqpEntry(7, "WS11", "D0001", 0),
    }));
    // The order is type first (head, body, leg, weapon), then grade from S down to D, then level
    // from high to low. The heads show all three steps: 5 is S, then the D items 3, 2 and 6 follow
    // with levels 7, 5 and 1.
    EXPECT_EQ(ids(eqp.getEqpDataType(0, "")), (std::vector<int>{5, 3, 2, 6, 4, 1, 7}));
    EXPECT_EQ(ids(eqp.getEqpDataType(0, "H")), (std::vector<int>{5, 3, 2, 6}));
    EXPECT_EQ(ids(eqp.getEqpDataType(0, "L")), (std::vector<int>{1}));

    // Materials for item 3: other heads, never itself nor a worn item.
    DuziMgr::getInstance().setDuziData(RosterTestEnv::plainDuziList());
    // Wearing item 5 takes it out of the candidates; as the only S head it would otherwise come
    // first in both lists below.
    DuziMgr::getInstance().setMyHead(eqp.getEqpDataByIdx(0, 5), 0);
    const auto target = eqp.getEqpDataByIdx(0, 3);
    // With a target the list is limited to the target's type even when the type filter is empty,
    // so both calls give the same result.
    EXPECT_EQ(ids(eqp.getEqpDataType(0, "", target.get())), (std::vector<int>{2, 6}));
    EXPECT_EQ(ids(eqp.getEqpDataType(0, "H", target.get())), (std::vector<int>{2, 6}));
    EXPECT_TRUE(eqp.getEqpDataType(5, "").empty());

    // The list is new; the inventory itself keeps its order.
    EXPECT_EQ(ids(eqp.getEqpDataAll(0)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(EqpMgrTest, SlotLimits) {
    EqpMgr& eqp = EqpMgr::getInstance();
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 18; ++i) list.push_back(eqpEntry(100 + i, "HD11", "D0001"));
    eqp.setUserEqpData(list);
    EXPECT_EQ(eqp.getSlotStr(), "18/20");
    // There is room while items plus new pieces do not exceed the slots: 18 + 2 = 20 fits and 18 +
    // 3 = 21 does not.
    EXPECT_TRUE(eqp.chkSlotRoom(1));
    EXPECT_TRUE(eqp.chkSlotRoom(2));
    EXPECT_FALSE(eqp.chkSlotRoom(3));  // the start reward's three pieces
    EXPECT_FALSE(eqp.chkSlotRoom(5));
    // The second argument picks the dinobot. Each inventory is counted by itself, and this one is
    // empty.
    EXPECT_TRUE(eqp.chkSlotRoom(5, 1));
    // chkSlotMax does not go by the 20 slots in use, which 18 + 5 would exceed. Below, with 97
    // items, 97 + 3 = 100 still passes and 97 + 5 = 102 is over the maximum.
    EXPECT_FALSE(eqp.chkSlotMax(5));

    DataMgr::getInstance().setSlotEqp(100);
    // Adds 79 items to the 18 already there, which makes 97.
    for (int i = 18; i < 97; ++i) eqp.inputBuyEqp(0, eqpEntry(100 + i, "HD11", "D0001"));
    EXPECT_EQ(eqp.getSlotStr(), "97/100");
    EXPECT_FALSE(eqp.chkSlotMax(3));
    EXPECT_TRUE(eqp.chkSlotMax(5));
    EXPECT_TRUE(eqp.chkSlotRoom(3));
}

TEST_F(EqpMgrTest, EnhancementQuestLooksAtTheMainDinobot) {
    EqpMgr& eqp = EqpMgr::getInstance();
    eqp.setUserEqpData(
        nlohmann::json::array({eqpEntry(1, "HB11", "D0001", 1290), eqpEntry(2, "HA11", "D0002", 24660)}));
    EXPECT_TRUE(eqp.chkEqpQuest("B", 5));
    EXPECT_FALSE(eqp.chkEqpQuest("B", 10));
    // The level 20 A head belongs to the second dinobot, so it counts only once that one is made
    // the main dinobot below.
    EXPECT_FALSE(eqp.chkEqpQuest("A", 5));
    DataMgr::getInstance().setUserDuzi(1);
    EXPECT_TRUE(eqp.chkEqpQuest("A", 20));
}

}  // namespace
