// The shop's purchase roads against this server over loopback HTTP: a tap on a card, the OK of
// its confirmation, the reply, and the balances read back from a fresh game-info load.
#include <fstream>
#include <string>

#include "app/SimulatedBillingExtension.hpp"
#include "app/StoreDialog.hpp"
#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "manager/IAPManager.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/TaskQueue.hpp"
#include "screens/InGame.hpp"
#include "server/Database.hpp"
#include "server/GameServer.hpp"
#include "ui/GameShopInter.hpp"
#include "ui/PopMsg.hpp"
#include "util/Lang.hpp"

namespace {

using Shop = GameShopInter;

// Fixture for purchases over the real transport. SetUp leaves the shop open with 100000 gold,
// 100000 energy, 2000 crystals and 50 equipment slots, the figures the expected balances are
// worked out from. A case taps, carries the request, checks the client, and then usually reloads
// to see that the server holds the same.
class ShopRoundTripTest : public RoundTripTestEnv {
  protected:
    // The order matters: the server must be running before the transport can point at it, and the
    // account must exist before its columns are written. Those writes go straight to the database,
    // so the client sees them only through the reload() that follows.
    void SetUp() override {
        RoundTripTestEnv::SetUp();
        Lang::set("en");
        std::ifstream file(std::string(DINO_SOURCE_DIR) + "/settings/development.json");
        const nlohmann::json dev = nlohmann::json::parse(file, nullptr, false);
        auto& settings = platform::Settings::instance();
        settings.set("billing.public_key", dev["billing"]["public_key"].get<std::string>());
        settings.set("billing.private_key_pem", dev["billing"]["private_key_pem"].get<std::string>());
        // The store case sets the outcome to "failed" on this shared settings instance, so both
        // keys are written again to start each case alike.
        settings.set("billing.store.outcome", "");
        settings.set("billing.store.fault", "");
        SimulatedBillingExtension::install();
        server::ServerConfig config = seeded(46);
        // The server gets the same public key as the client's settings, both read from the one
        // development file.
        config.billingPublicKey = dev["billing"]["public_key"].get<std::string>();
        startServer(std::move(config), "Rexy", "ad-shop");
        useRealTransport();
        setAccount("user_gold", 100000);
        setAccount("user_energy", 100000);
        setAccount("jewel", 2000);
        setAccount("slot_eqp", 50);
        reload();
        enterBaseQuietly();
        game().inGame()->setInterface(InGame::INTER_SHOP, Shop::SELECT_DRAW_E);
        // Taps count only once the shop's buttons are armed, which the assertion after these
        // frames confirms.
        frame(31);
        ASSERT_TRUE(shop().inputArmed());
    }
    Shop& shop() { return *game().inGame()->getShopInter(); }
    // Waits for the requests in flight and delivers their replies; a request sent as a result of a
    // reply may need another run().
    static void run() { finishInFlight(); }
    // The box's OK once its opening has played.
    void ok() {
        settle();
        pressOk();
        run();
    }
    struct Balances {
        int gold, energy, jewel;
        bool operator==(const Balances&) const = default;
    };
    // Reads the client's own copy of the balances, not the server's; only after a reload() do they
    // show what the server stored.
    static Balances balances() {
        DataMgr& d = DataMgr::getInstance();
        return {d.getGold(), d.getEnergy(), d.getJewel()};
    }
    // Searches the direct children of the native root and gives null when no sheet is open. The
    // layer owns the sheet, so look it up again after each step instead of keeping the pointer.
    static StoreDialog* dialog() {
        for (const auto& child : platform::NativeLayer::instance().root().children())
            if (auto* d = dynamic_cast<StoreDialog*>(child.get())) return d;
        return nullptr;
    }
    static void storeFrames() {
        // Several passes, so that a task queued by an earlier one also gets its turn.
        for (int i = 0; i < 4; ++i) platform::TaskQueue::runPending();
    }
};

TEST_F(ShopRoundTripTest, ADrawCardBuysFromTheServer) {
    shop().tapSlot(Shop::SELECT_DRAW_E, 1);
    ASSERT_EQ(shown(), "buy_eqp_confirm");
    ok();
    EXPECT_EQ(EqpMgr::getInstance().getEqpDataAll().size(), 5u);
    const Balances after = balances();
    // The draw costs 6000 gold: 100000 - 6000 = 94000, with energy and crystals untouched.
    EXPECT_EQ(after, (Balances{94000, 100000, 2000}));
    reload();
    EXPECT_EQ(balances(), after);
    EXPECT_EQ(EqpMgr::getInstance().getEqpDataAll().size(), 5u);
}

TEST_F(ShopRoundTripTest, AGoldCardChargesCrystals) {
    shop().activeMenu(Shop::SELECT_GOLD);
    shop().tapSlot(Shop::SELECT_GOLD, 1);
    ASSERT_EQ(shown(), "shop_gold_jewel_confirm");
    ok();
    EXPECT_EQ(shown(), "confirm_gold");
    // The card trades 500 crystals for 200000 gold: 2000 - 500 = 1500 and 100000 + 200000 =
    // 300000.
    EXPECT_EQ(balances(), (Balances{300000, 100000, 1500}));
    reload();
    EXPECT_EQ(balances(), (Balances{300000, 100000, 1500}));
}

TEST_F(ShopRoundTripTest, TooFewSlotsOffersTheExpansion) {
    setAccount("slot_eqp", 3);
    // Without this the client would still count 50 slots and offer the draw itself instead of the
    // expansion.
    reload();
    shop().tapSlot(Shop::SELECT_DRAW_E, 3);
    ASSERT_EQ(shown(), "buy_eqp_not_enought_slot");
    ok();
    EXPECT_EQ(shown(), "ex_slot_comp");
    // The expansion adds 5 slots to the 3 set above and costs 100 crystals, so 1900 remain.
    EXPECT_EQ(DataMgr::getInstance().slotEqp(), 8);
    reload();
    EXPECT_EQ(DataMgr::getInstance().slotEqp(), 8);
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 1900);
}

TEST_F(ShopRoundTripTest, AChestCardOpensTheReadyChestAndThenCountsDown) {
    shop().activeMenu(Shop::SELECT_PACK);
    ASSERT_TRUE(DataMgr::getInstance().getBoxA());
    shop().tapSlot(Shop::SELECT_PACK, 0);
    // The chest asks for no confirmation, so the request is carried directly; ok() would look for
    // a box to press.
    run();
    EXPECT_FALSE(DataMgr::getInstance().getBoxA());
    EXPECT_EQ(shop().slots(Shop::SELECT_PACK)[0]->infoText(), "<font color='#06E7FF'>Time </font>06:00:00");
    // What the chest gives is not fixed here, so the case only requires that the balances survive
    // a reload.
    const Balances opened = balances();
    reload();
    EXPECT_EQ(balances(), opened);
    EXPECT_FALSE(DataMgr::getInstance().getBoxA());
}

// A crystal pack through the simulated store's sheet: bought (reported, credited, consumed),
// cancelled, and failed by the store.
TEST_F(ShopRoundTripTest, AStorePurchaseBoughtCancelledAndFailed) {
    IAPManager::getInstance().init();
    storeFrames();
    shop().activeMenu(Shop::SELECT_GOLD);

    shop().tapSlot(Shop::SELECT_GOLD, 5);  // kz_jewel3, 200 crystals
    EXPECT_EQ(shown(), "conn_inapp");
    storeFrames();
    ASSERT_NE(dialog(), nullptr);
    dialog()->cancel();
    storeFrames();
    EXPECT_EQ(shown(), "") << "a cancelled sheet closes the wait text, nothing more";
    EXPECT_EQ(balances().jewel, 2000);

    shop().tapSlot(Shop::SELECT_GOLD, 5);
    storeFrames();
    ASSERT_NE(dialog(), nullptr);
    dialog()->buy();
    storeFrames();
    // The purchase sends two requests in turn. Each run() brings back one reply, and the store
    // frames after it let the client move on to the next step.
    run();  // "inapp"
    storeFrames();
    run();  // "upjewel"
    storeFrames();
    EXPECT_EQ(shown(), "succ_inapp");
    // The server credits its own amount for the pack; the client shows what it was told.
    const int credited = balances().jewel;
    // At least the 2000 held before plus the 200 of the pack.
    EXPECT_GE(credited, 2200);
    reload();
    EXPECT_EQ(balances().jewel, credited);
    // Clears the success message, so that the empty text checked at the end belongs to the failed
    // purchase.
    box().destroy();

    platform::Settings::instance().set("billing.store.outcome", "failed");
    shop().tapSlot(Shop::SELECT_GOLD, 5);
    storeFrames();
    // With this outcome the store fails the purchase without opening a sheet, so there is nothing
    // to press.
    EXPECT_EQ(dialog(), nullptr);
    run();
    EXPECT_EQ(shown(), "") << "a failed purchase closes the wait text";
    EXPECT_EQ(balances().jewel, credited);
}

}  // namespace
