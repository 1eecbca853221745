/*
 * Runs the billing manager against the simulated store and follows purchases from the request to
 * the consume call, seen through the manager's events. The fixture loads the development keys,
 * installs the store and notes each event as its type plus the product id. A run begins with
 * startRun(), and frames() then lets queued answers arrive. Purchases are kept in a file in the
 * app storage, so an unconsumed one is still there for the next run of the same test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/SimulatedBillingExtension.hpp"
#include "app/StoreDialog.hpp"
#include "game/GameTestEnv.hpp"
#include "manager/IAPEvent.hpp"
#include "manager/IAPManager.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/TaskQueue.hpp"
#include "server/PurchaseSignature.hpp"

namespace {

using M = IAPManager;

/// The billing manager against the game's own simulated store, with the development keys.
class SimulatedBillingExtensionTest : public GameTestEnv {
  protected:
    void SetUp() override {
        GameTestEnv::SetUp();
        std::ifstream file(std::string(DINO_SOURCE_DIR) + "/settings/development.json");
        // Parse exceptions are off, so malformed text gives a discarded value instead of a throw
        // at this line.
        const nlohmann::json dev = nlohmann::json::parse(file, nullptr, false);
        mPublicKey = dev["billing"]["public_key"];
        auto& settings = platform::Settings::instance();
        settings.set("billing.public_key", mPublicKey);
        settings.set("billing.private_key_pem", dev["billing"]["private_key_pem"]);
        // With the fixture's outcome a purchase opens the dialog and waits for buy() or cancel().
        // Tests that set "bought" get their answer without touching a dialog.
        settings.set("billing.store.outcome", "");
        settings.set("billing.store.fault", "");
        SimulatedBillingExtension::install();
        listen();
    }
    // The listeners belong to one manager instance, so they have to be added again after every
    // reset.
    void listen() {
        for (const char* type :
             {IAPEvent::CONNECTION_ERROR, IAPEvent::PURCHASE_PRE_RESULT, IAPEvent::PURCHASE_RESULT}) {
            M::getInstance().addEventListener(type, this, [this](platform::Event& event) {
                // The reference cast throws on an event of another class. Params may be missing: a
                // failure is noted as plain "connectionError", a purchase as
                // "purchaseResult:kz_jewel3".
                auto& e = dynamic_cast<IAPEvent&>(event);
                mHeard.push_back(event.type() + (e.params ? ":" + e.params->productId : ""));
                // An event without params leaves the last purchase as it was.
                if (e.params) mLast = *e.params;
            });
        }
    }
    // Runs the queue four times, so that a task posted by an earlier pass still gets its turn.
    static void frames() {
        for (int i = 0; i < 4; ++i) platform::TaskQueue::runPending();
    }
    /// A new run: the manager starts afresh and sets billing up.
    void startRun() {
        // The order matters: the reset drops the old instance with its listeners, and listen()
        // comes before init() so that what the set-up scan reports is heard.
        M::resetInstance();
        mHeard.clear();
        listen();
        M::getInstance().init();
        frames();
    }
    // Looks among the direct children of the native root and gives nullptr when no dialog is up.
    // The pointer does not own the dialog, so the tests fetch it anew each time instead of keeping
    // it.
    StoreDialog* dialog() {
        for (const auto& child : platform::NativeLayer::instance().root().children())
            if (auto* d = dynamic_cast<StoreDialog*>(child.get())) return d;
        return nullptr;
    }
    static void set(const char* key, const char* value) { platform::Settings::instance().set(key, value); }

    std::string mPublicKey;
    std::vector<std::string> mHeard;
    PurchaseDetails mLast;
};

TEST_F(SimulatedBillingExtensionTest, BuyOnTheSheetMakesASignedOrderTheServerBelieves) {
    startRun();
    EXPECT_TRUE(mHeard.empty()) << "nothing owned at the first start";
    M::getInstance().consumable("kz_jewel3");
    frames();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(mHeard.empty());
    dialog()->buy();
    frames();
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_EQ(mHeard, std::vector<std::string>{"purchasePreResult:kz_jewel3"});
    const nlohmann::json data = nlohmann::json::parse(mLast.purchaseData);
    EXPECT_EQ(data["orderId"], mLast.orderId);
    EXPECT_EQ(data["productId"], "kz_jewel3");
    EXPECT_TRUE(data["purchaseTime"].is_number());
    EXPECT_FALSE(data["purchaseToken"].get<std::string>().empty());
    EXPECT_TRUE(server::PurchaseSignature::verify(mPublicKey, mLast.purchaseData, mLast.signature));
    // One added space breaks the signature. It covers the exact text, so the purchase data has to
    // be passed on as received, not parsed and written out again.
    EXPECT_FALSE(server::PurchaseSignature::verify(mPublicKey, mLast.purchaseData + " ", mLast.signature));

    // Consumed after the server's answer: gone from the store.
    M::getInstance().consume();
    frames();
    EXPECT_EQ(mHeard.back(), "purchaseResult:kz_jewel3");
    // A fresh run scans the store again; hearing nothing shows that the consumed order is gone.
    startRun();
    EXPECT_TRUE(mHeard.empty());
}

TEST_F(SimulatedBillingExtensionTest, CancelOnTheSheetIsAFailedPurchase) {
    startRun();
    M::getInstance().consumable("kz_jewel1");
    frames();
    ASSERT_NE(dialog(), nullptr);
    dialog()->cancel();
    frames();
    EXPECT_EQ(mHeard, std::vector<std::string>{"connectionError"});
}

TEST_F(SimulatedBillingExtensionTest, AnUnconsumedPurchaseOutlivesARestartAndIsFoundByTheScan) {
    set("billing.store.outcome", "bought");
    startRun();
    M::getInstance().consumable("kz_jewel2");
    frames();
    ASSERT_EQ(mHeard, std::vector<std::string>{"purchasePreResult:kz_jewel2"});
    const std::string order = mLast.orderId;
    // Now two purchases are owned and unconsumed, kz_jewel2 and kz_pack_b.
    M::getInstance().consumable("kz_pack_b");
    frames();
    // The report was lost: the game ends without consuming.
    platform::ExtensionRegistry::resetForTests();
    // The store is installed afresh after the registry reset, so the scan depends on what was
    // saved to storage.
    SimulatedBillingExtension::install();
    startRun();
    ASSERT_EQ(mHeard, std::vector<std::string>{"purchasePreResult:kz_pack_b"}) << "the package is found too";
    // The scan hands over one purchase at a time. Keeping the package unconsumed moves on to
    // kz_jewel2, which still carries its first order id.
    M::getInstance().keepUnconsumed();
    EXPECT_EQ(mHeard.back(), "purchasePreResult:kz_jewel2");
    EXPECT_EQ(mLast.orderId, order);
    EXPECT_TRUE(std::filesystem::exists(platform::AppStorage::file("billing/purchases.json")));
}

TEST_F(SimulatedBillingExtensionTest, ScriptedOutcomesAndFaults) {
    struct Case {
        const char* outcome;
        const char* fault;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"bought", "", {"purchasePreResult:kz_remad"}}, {"owned", "", {"purchasePreResult:kz_remad"}},
        {"cancelled", "", {"connectionError"}},         {"failed", "", {"connectionError"}},
        {"bought", "refresh", {"connectionError"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + "/" + c.fault);
        // Each case needs an empty store, or the scan would find the kz_remad bought by the case
        // before.
        std::filesystem::remove(platform::AppStorage::file("billing/purchases.json"));
        set("billing.store.fault", "");
        // The run starts with the fault cleared, and the case's fault is set only afterwards. It
        // therefore hits the purchase and not the set-up.
        startRun();
        set("billing.store.outcome", c.outcome);
        set("billing.store.fault", c.fault);
        M::getInstance().consumable("kz_remad");
        frames();
        EXPECT_EQ(mHeard, c.heard);
    }
    // A set-up fault: no scan, and a purchase fails at once.
    set("billing.store.fault", "setup");
    startRun();
    EXPECT_EQ(mHeard, std::vector<std::string>{"connectionError"});
    // A consume fault after a purchase.
    set("billing.store.fault", "");
    set("billing.store.outcome", "bought");
    // Removed so that nothing bought in the loop above is reported by the scan and mixed up with
    // this purchase.
    std::filesystem::remove(platform::AppStorage::file("billing/purchases.json"));
    startRun();
    M::getInstance().consumable("kz_jewel1");
    frames();
    set("billing.store.fault", "consume");
    // The fault is set after the purchase went through, so only the consume call can meet it.
    M::getInstance().consume();
    frames();
    EXPECT_EQ(mHeard.back(), "connectionError");
}

TEST_F(SimulatedBillingExtensionTest, BuyingAnOwnedProductReportsTheEarlierOrder) {
    set("billing.store.outcome", "bought");
    startRun();
    M::getInstance().consumable("kz_pack_a");
    frames();
    const std::string order = mLast.orderId;
    set("billing.store.outcome", "");
    // The outcome is back to the one that opens the dialog for a new product. None appears here,
    // so ownership is looked at before the sheet is shown.
    M::getInstance().consumable("kz_pack_a");
    frames();
    EXPECT_EQ(dialog(), nullptr) << "no sheet for an owned product";
    EXPECT_EQ(mLast.orderId, order);
}

}  // namespace
