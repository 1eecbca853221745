/*
 * Checks the three buffs a player can choose before a battle. Each has a state: 0 for not chosen,
 * 1 for chosen and to be paid, 2 for in use and free. The total price is worked out from these
 * states at 5 crystals for each chosen buff, and chkShopBuffCash compares it, with one more buff
 * added, to the crystals in DataMgr. The tap helper keeps the order the screen needs, which is to
 * check the crystals first and set the state after.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/GameTestEnv.hpp"
#include "gameManager/BuffMgr.hpp"
#include "gameManager/DataMgr.hpp"

namespace {

class BuffMgrTest : public GameTestEnv {
  protected:
    BuffMgr& buffs() { return BuffMgr::getInstance(); }
    std::array<int, 3> states() {
        return {buffs().getShopBuff(0), buffs().getShopBuff(1), buffs().getShopBuff(2)};
    }
    // The pre-battle screen's tap on a buff button.
    bool tap(int buff) {
        const int state = buffs().getShopBuff(buff);
        if (state == BuffMgr::BUFF_DEACTIVE) {
            if (!buffs().chkShopBuffCash(buff)) return false;
            buffs().setShopBuff(buff, BuffMgr::BUFF_ACTIVE);
        } else if (state == BuffMgr::BUFF_ACTIVE) {
            buffs().setShopBuff(buff, BuffMgr::BUFF_DEACTIVE);
        }
        return true;
    }
};

TEST_F(BuffMgrTest, TenCrystalsPayForTwoChosenBuffs) {
    buffs().init();
    DataMgr::getInstance().setJewel(10);
    EXPECT_TRUE(tap(BuffMgr::SHOP_BUFF_ATT));
    EXPECT_TRUE(tap(BuffMgr::SHOP_BUFF_DEF));
    // A third buff would bring the price to 15 with 10 crystals at hand.
    EXPECT_FALSE(tap(BuffMgr::SHOP_BUFF_STA));
    EXPECT_EQ(states(), (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ(buffs().getShopBuffCach(), 10);
    // Untapping one frees its price again.
    EXPECT_TRUE(tap(BuffMgr::SHOP_BUFF_ATT));
    EXPECT_EQ(buffs().getShopBuffCach(), 5);
    // The tap refused above passes now: with one buff chosen, a second makes 10 again.
    EXPECT_TRUE(tap(BuffMgr::SHOP_BUFF_STA));
    EXPECT_EQ(states(), (std::array<int, 3>{0, 1, 1}));
}

TEST_F(BuffMgrTest, PriceOfASelection) {
    // Only state 1 costs anything, so {2, 1, 2} comes to 5 and {2, 2, 2} to nothing.
    const struct {
        std::array<int, 3> states;
        int price;
    } cases[] = {
        {{0, 0, 0}, 0}, {{1, 0, 0}, 5}, {{1, 1, 0}, 10}, {{1, 1, 1}, 15},
        {{2, 0, 0}, 0}, {{2, 1, 2}, 5}, {{2, 2, 2}, 0},
    };
    buffs().init();
    for (const auto& c : cases) {
        for (int b = 0; b < 3; ++b) buffs().setShopBuff(b, c.states[static_cast<std::size_t>(b)]);
        EXPECT_EQ(buffs().getShopBuffCach(), c.price);
    }
}

TEST_F(BuffMgrTest, TheCrystalCheckCountsOneMoreChosenBuff) {
    buffs().init();
    // The rule is (chosen + 1) * 5 <= crystals: with one chosen, 9 is too little and 10 is just
    // enough. Buff 2, the one asked about, is never among those already chosen.
    const struct {
        int jewel;
        int active;
        bool allowed;
    } cases[] = {{4, 0, false}, {5, 0, true}, {9, 1, false}, {10, 1, true}, {15, 2, true}, {14, 2, false}};
    for (const auto& c : cases) {
        DataMgr::getInstance().setJewel(c.jewel);
        for (int b = 0; b < 3; ++b)
            buffs().setShopBuff(b, b < c.active ? BuffMgr::BUFF_ACTIVE : BuffMgr::BUFF_DEACTIVE);
        EXPECT_EQ(buffs().chkShopBuffCash(2), c.allowed) << c.jewel << " crystals, " << c.active << " chosen";
    }
}

TEST_F(BuffMgrTest, AFreeBuffCostsNothingAndSurvivesTheScreensReset) {
    buffs().init();
    buffs().setShopBuff(BuffMgr::SHOP_BUFF_ATT, BuffMgr::BUFF_ACTIVE);
    buffs().setShopBuff(BuffMgr::SHOP_BUFF_DEF, BuffMgr::BUFF_IN_USE);
    // Clears chosen buffs to 0 but leaves those in use, so ATT goes back and DEF stays at 2.
    buffs().initShopBuff();
    EXPECT_EQ(states(), (std::array<int, 3>{0, 2, 0}));
    EXPECT_EQ(buffs().getShopBuffCach(), 0);
    // A tap on a free buff changes nothing.
    EXPECT_TRUE(tap(BuffMgr::SHOP_BUFF_DEF));
    EXPECT_EQ(buffs().getShopBuff(BuffMgr::SHOP_BUFF_DEF), BuffMgr::BUFF_IN_USE);
}

TEST_F(BuffMgrTest, InitOnALaterEntryKeepsTheStates) {
    buffs().init();
    EXPECT_EQ(states(), (std::array<int, 3>{0, 0, 0}));
    buffs().setShopBuff(BuffMgr::SHOP_BUFF_STA, BuffMgr::BUFF_IN_USE);
    buffs().init();
    EXPECT_EQ(states(), (std::array<int, 3>{0, 0, 2}));
}

}  // namespace
