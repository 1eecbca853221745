/*
 * Pins the tables behind the shop, the draws and billing, so that a changed price, label or
 * product id shows up here. Some checks compare single rows, others the relations between tables:
 * which crystal card sells which product, and what five draws cost against one. The last test
 * works on the shared settings and resets them before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/custom/InGameConst.hpp"
#include "platform/settings/Settings.hpp"

namespace {

TEST(InGameConstTest, GoldTabRowsThatTheShopAndTheMessagesRead) {
    const auto& rows = InGameConst::GOLD_JUWEL_PRICE;
    // Asserted, not just expected, because the loop below indexes up to row 7.
    ASSERT_EQ(rows.size(), 8u);
    struct Row {
        int index;
        const char* currency;
        int price;
        const char* ko;
        const char* en;
        const char* ja;
    };
    // A sample of the table: the first three rows, then the first and last of the "c" rows. The
    // prices of rows 4 to 6 are covered by the next test.
    const Row expected[] = {
        {0, "j", 20, "행운의 상자를", "Lucky Chest", "幸運の箱"},
        {1, "j", 500, "골드 200,000을", "200,000 Gold", "200,000 ゴールド"},
        {2, "j", 50, "골드 20,000을", "20,000 Gold", "20,000 ゴールド"},
        {3, "c", 55000, "", "", ""},
        {7, "c", 1100, "", "", ""},
    };
    for (const Row& r : expected) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(rows[r.index].currency, r.currency);
        EXPECT_EQ(rows[r.index].price, r.price);
        EXPECT_EQ(rows[r.index].label("ko"), r.ko);
        EXPECT_EQ(rows[r.index].label("en"), r.en);
        EXPECT_EQ(rows[r.index].label("ja"), r.ja);
    }
    // Anything but Korean and Japanese reads English.
    EXPECT_EQ(rows[1].label("fr"), "200,000 Gold");
    EXPECT_EQ(rows[1].label(""), "200,000 Gold");
}

TEST(InGameConstTest, CrystalCardsSellThePacksInReverse) {
    // Card r of rows 3..7 buys INAPP_PRODUCTS[7 - r]; the prices fall with the pack size.
    const int prices[] = {55000, 33000, 11000, 5500, 1100};
    const char* products[] = {"kz_jewel5", "kz_jewel4", "kz_jewel3", "kz_jewel2", "kz_jewel1"};
    // r is the table row, so the local arrays are read at r - 3. Row 3 costs 55000 and sells
    // INAPP_PRODUCTS[4], kz_jewel5; row 7 costs 1100 and sells INAPP_PRODUCTS[0], kz_jewel1.
    for (int r = 3; r <= 7; ++r) {
        EXPECT_EQ(InGameConst::GOLD_JUWEL_PRICE[r].currency, "c");
        EXPECT_EQ(InGameConst::GOLD_JUWEL_PRICE[r].price, prices[r - 3]);
        EXPECT_EQ(InGameConst::INAPP_PRODUCTS[7 - r], products[r - 3]);
    }
}

TEST(InGameConstTest, DrawsPricesAndTitles) {
    struct Draw {
        const char* currency;
        int price;
        const char* ko;
        const char* en;
        const char* ja;
    };
    // Single draws sit at even indices, each followed by its x5 draw. The pair check at the end
    // depends on this order.
    const Draw expected[6] = {
        {"g", 1500, "일반 갑옷 구매", "Buy Normal Armor", "一般鎧購入"},
        {"g", 6000, "일반 갑옷 구매 x5", "Buy Normal Armor x5", "一般鎧購入 x5"},
        {"e", 1000, "고급 갑옷 구매", "Buy Ultimate Armor", "高級鎧購入"},
        {"e", 4000, "고급 갑옷 구매 x5", "Buy Ultimate Armor x5", "高級鎧購入 x5"},
        {"j", 100, "최고급 갑옷 구매", "Buy Superior Armor", "最高級鎧購入"},
        {"j", 400, "최고급 갑옷 구매 x5", "Buy Superior Armor x5", "最高級鎧購入 x5"},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(InGameConst::DRAW_PRICE[i].currency, expected[i].currency);
        EXPECT_EQ(InGameConst::DRAW_PRICE[i].price, expected[i].price);
        // The three name lists and DRAW_PRICE share one index, so an entry moved in one has to
        // move in all four.
        EXPECT_EQ(InGameConst::DRAW_EQP_NAME[i], expected[i].ko);
        EXPECT_EQ(InGameConst::DRAW_EQP_NAME_E[i], expected[i].en);
        EXPECT_EQ(InGameConst::DRAW_EQP_NAME_J[i], expected[i].ja);
    }
    // A five-item draw costs four single ones in the same currency.
    for (int i = 0; i < 6; i += 2) {
        EXPECT_EQ(InGameConst::DRAW_PRICE[i + 1].currency, InGameConst::DRAW_PRICE[i].currency);
        // For example, index 0 costs 1500 and index 1 costs 4 * 1500 = 6000.
        EXPECT_EQ(InGameConst::DRAW_PRICE[i + 1].price, 4 * InGameConst::DRAW_PRICE[i].price);
    }
}

TEST(InGameConstTest, ScalarsRosterAndProducts) {
    EXPECT_EQ(InGameConst::SLOT_EQP_MAX, 100);
    EXPECT_EQ(InGameConst::SLOT_EQP_EX_PRICE, 100);
    EXPECT_EQ(InGameConst::DUZI_ATT_SPEED, 60);
    EXPECT_EQ(InGameConst::DUZI_FIRST_ATT_SPEED, 15);
    EXPECT_EQ(InGameConst::DUZI_NUM, 8);
    // Asserted because the loop below indexes up to DUZI_NUM. It builds codes with one digit after
    // "D000", which suits eight entries: index 0 is D0001 and index 7 is D0008.
    ASSERT_EQ(InGameConst::DUZI_TEAM.size(), static_cast<std::size_t>(InGameConst::DUZI_NUM));
    // The roster index is the code's number minus one.
    for (int i = 0; i < InGameConst::DUZI_NUM; ++i)
        EXPECT_EQ(InGameConst::DUZI_TEAM[i], "D000" + std::to_string(i + 1));
    EXPECT_EQ(InGameConst::PACKAGE_PRODUCTS[0], "kz_remad");
    EXPECT_EQ(InGameConst::PACKAGE_PRODUCTS[3], "kz_pack_gj");
}

TEST(InGameConstTest, BillingKeyComesFromTheSettings) {
    // Settings are shared by the whole process, so a key set by an earlier test must not reach
    // this one.
    platform::Settings::resetForTests();
    EXPECT_EQ(InGameConst::INAPP_PK(), "");
    ASSERT_TRUE(platform::Settings::instance().loadDefaults(DINO_SOURCE_DIR "/settings/development.json"));
    std::string key = InGameConst::INAPP_PK();
    // The development key has the store's form: one Base64 line of 392 characters.
    EXPECT_EQ(key.size(), 392u);
    // npos means that no character lies outside the Base64 alphabet. The 392 characters are 98
    // groups of four.
    EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    platform::Settings::instance().set("billing.public_key", "other");
    // The new value is returned at once, so the key is read from the settings on each call and not
    // remembered.
    EXPECT_EQ(InGameConst::INAPP_PK(), "other");
    platform::Settings::resetForTests();
}

}  // namespace
