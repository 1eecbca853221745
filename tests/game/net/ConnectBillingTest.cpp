/*
 * Follows a purchase from the store through the billing manager to the server report, and checks
 * when it is consumed. The store is a scripted extension: a test emits its status codes, the
 * billing manager raises an event for a purchase that is ready, and the fixture's listener passes
 * the details to the connection manager. The server's answer then decides whether the purchase is
 * consumed or kept. The balance refresh that follows a credit is also tested alone, with full,
 * empty and lost replies.
 */
#include "game/net/ConnectTestEnv.hpp"
#include "manager/AdMgr.hpp"
#include "manager/IAPEvent.hpp"
#include "manager/IAPManager.hpp"
#include "manager/OfferwallMgr.hpp"
#include "objects/CenterTxt.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "platform/runtime/TaskQueue.hpp"

namespace {

using M = IAPManager;

/// The purchase report and the balance refresh, with the billing manager on a scripted store;
/// the test listens for ready purchases and reports them as the shop does.
class ConnectBillingTest : public ConnectTestEnv {
  protected:
    // One test calls this again by hand within a single run, so the owned set is cleared
    // explicitly. The extension registry is reset before the script is installed, so that each
    // round has its own store and call list.
    void SetUp() override {
        ConnectTestEnv::SetUp();
        mOwned.clear();
        platform::ExtensionRegistry::resetForTests();
        mStore = platform::ExtensionRegistry::instance().script(M::EXTENSION_ID);
        // Looks up the owned set when the call is made, so a product added later is found. A
        // product that is not owned gives null; an owned one gives details derived from its id,
        // such as order "GPA.kz_jewel3".
        mStore->onCall(M::CALL_GET_PURCHASE, [this](const nlohmann::json& args) -> nlohmann::json {
            const std::string id = args.at(0).get<std::string>();
            if (!mOwned.count(id)) return nullptr;
            return PurchaseDetails{id, "GPA." + id, "{\"orderId\":\"GPA." + id + "\"}", "c2ln", "inapp"}
                .toJson();
        });
        // Stands in for the shop: without this listener a ready purchase would never be reported
        // to the server.
        iap().addEventListener(IAPEvent::PURCHASE_PRE_RESULT, this, [](platform::Event& event) {
            const auto& details = *dynamic_cast<IAPEvent&>(event).params;
            ConnectMgr::getInstance().connInapp(details.productId, "", details.orderId, details.purchaseData,
                                                details.signature);
        });
        DataMgr& data = DataMgr::getInstance();
        data.setGold(100);
        data.setJewel(300);
        // The VIP tests build on these 6 points: 7 is level 2 and 17 is level 3.
        data.setBuyVip(6);
        data.setPackage(0, 1);
    }
    static M& iap() { return M::getInstance(); }
    // Runs the task queue after the status, so that work posted by the handlers is finished before
    // the test looks at the result.
    void result(const char* code) {
        mStore->emitStatus(code);
        platform::TaskQueue::runPending();
    }
    /// A store purchase of the product up to its report.
    void buy(const std::string& product) {
        // The order matters. Set-up and its refresh finish while the product is not yet owned, so
        // the scan finds nothing. The product becomes owned afterwards, which means the report
        // comes from the purchase itself. The second refresh is what leads on to the report.
        iap().init();
        result(M::SETUP_SUCCESS);
        result(M::REFRESH_SUCCESS);
        mOwned.insert(product);
        box().init("conn_inapp");
        iap().consumable(product);
        result(M::PURCHASE_SUCCESS);
        result(M::REFRESH_SUCCESS);
    }
    // Counts from the store's call list, so it covers the whole time since SetUp.
    int consumes() const {
        int n = 0;
        for (const auto& call : mStore->calls()) n += call.name == M::CALL_CONSUME;
        return n;
    }

    std::shared_ptr<platform::ScriptedExtension> mStore;
    std::set<std::string> mOwned;
};

TEST_F(ConnectBillingTest, TheReportCarriesThePurchaseAndTheBuildsKeyNeverAnotherOne) {
    // The key is set before the purchase because the report is built during buy().
    platform::Settings::instance().set("billing.public_key", "QUJD");
    buy("kz_jewel3");
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(keysOf(0), (std::vector<std::string>{"flag", "custno", "platform", "inapp_id", "noti", "order",
                                                   "signedData", "signature", "pk"}));
    EXPECT_EQ(object(0)["inapp_id"], "kz_jewel3");
    EXPECT_EQ(object(0)["order"], "GPA.kz_jewel3");
    EXPECT_EQ(object(0)["signature"], "c2ln");
    EXPECT_EQ(object(0)["pk"], "QUJD");
    EXPECT_TRUE(busy());
}

// A purchase is consumed after a TRUE answer and in no other case tried here, so a refused one can
// be reported again later.
TEST_F(ConnectBillingTest, OnlyTrueCreditsEveryOtherAnswerKeepsThePurchaseAndShowsTheError) {
    struct Case {
        const char* code;
        bool credited;
    };
    for (const Case& c : {Case{"TRUE", true}, Case{"E9999", false}, Case{"E9990", false},
                          Case{"E6001", false}, Case{"E9003", false}}) {
        SCOPED_TRACE(c.code);
        // Each code needs a fresh store, client and request count. Tearing down first keeps the
        // pairs even, since gtest has already called SetUp once and will call TearDown at the end.
        TearDown();
        SetUp();
        buy("kz_jewel1");
        answer(c.code, {{"vip", 7}});
        EXPECT_EQ(consumes(), c.credited ? 1 : 0);
        EXPECT_EQ(shown(), c.credited ? "succ_inapp" : "err_inapp");
        EXPECT_FALSE(busy());
        EXPECT_EQ(DataMgr::getInstance().vipLv(), 2) << "7 points is still level 2";
        // A credit is followed by a second request for the balances, so the count is 2; after a
        // refusal it stays at 1.
        EXPECT_EQ(sentCount(), c.credited ? 2u : 1u) << "the balance refresh follows a credit only";
        if (c.credited) {
            EXPECT_EQ(flagOf(1), "upjewel");
        }
    }
}

// With no answer it is unknown whether the server gave the credit, so the purchase is kept and not
// consumed.
TEST_F(ConnectBillingTest, ALostReportKeepsThePurchaseAndShowsTheError) {
    buy("kz_jewel1");
    failTransport();
    EXPECT_EQ(consumes(), 0);
    EXPECT_EQ(shown(), "err_inapp");
    EXPECT_FALSE(busy());
}

TEST_F(ConnectBillingTest, ACreditRaisingTheVipLevelShowsTheBannerOnceAndConsumeEndsThePurchase) {
    buy("kz_jewel4");
    EXPECT_FALSE(game().centerTxt()->visible());
    // Goes from 6 points to 17, which lifts the level to 3 and shows the banner that was hidden a
    // line earlier.
    answer("TRUE", {{"vip", 17}});
    EXPECT_EQ(DataMgr::getInstance().vipLv(), 3);
    EXPECT_TRUE(game().centerTxt()->visible());
    ASSERT_EQ(mStore->calls().back().name, M::CALL_CONSUME);
    EXPECT_EQ(mStore->calls().back().args, nlohmann::json::array({"kz_jewel4"}));
    std::vector<std::string> heard;
    // Added after the credit, so it hears what the consume brings about and nothing from before.
    // One event is expected.
    iap().addEventListener(IAPEvent::PURCHASE_RESULT, this,
                           [&heard](platform::Event& event) { heard.push_back(event.type()); });
    result(M::CONSUME_SUCCESS);
    EXPECT_EQ(heard, std::vector<std::string>{"purchaseResult"});
}

TEST_F(ConnectBillingTest, TheSetUpScanReportsEachFoundPurchaseAndGoesOnPastARefusal) {
    // Owned before init, so these purchases are found by the set-up scan without any being made in
    // the test.
    mOwned = {"kz_jewel2", "kz_jewel5"};
    iap().init();
    result(M::SETUP_SUCCESS);
    result(M::REFRESH_SUCCESS);
    // Two purchases are waiting but one report is out: the second is held back until the first is
    // answered.
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(object(0)["inapp_id"], "kz_jewel5");
    answer("E9999", {{"vip", 6}});
    EXPECT_EQ(shown(), "err_inapp");
    ASSERT_EQ(sentCount(), 2u) << "a refused report does not stall the scan";
    EXPECT_EQ(object(1)["inapp_id"], "kz_jewel2");
    answer("TRUE", {{"vip", 9}});
    EXPECT_EQ(shown(), "succ_inapp");
    // The refused kz_jewel5 is not consumed, so the single consume belongs to kz_jewel2.
    EXPECT_EQ(consumes(), 1);
    EXPECT_EQ(mStore->calls().back().args, nlohmann::json::array({"kz_jewel2"}));
    result(M::CONSUME_SUCCESS);
    // An empty name means that no operation is left open, so the scan has come to its end.
    EXPECT_EQ(iap().currentOperation(), "");
}

TEST_F(ConnectBillingTest, TheBalanceRefreshAppliesWhatTheReplyHoldsAndLeavesWhatItLacks) {
    DataMgr& data = DataMgr::getInstance();
    net().getUpJewel();
    // Gold comes as text and the rest as numbers. The upjewel amount goes to the offerwall manager
    // as crystals made, and remad 1 turns the ad-free state on.
    answer("TRUE", {{"upjewel", 50},
                    {"remad", 1},
                    {"gold", "1200"},
                    {"jewel", 350},
                    {"free_draw_je", 2},
                    {"pack_a", 1},
                    {"pack_b", 1}});
    EXPECT_EQ(OfferwallMgr::getInstance().madeJewel(), std::vector<int>{50});
    EXPECT_TRUE(AdMgr::getInstance().getAdFreeFlag());
    EXPECT_EQ(data.getGold(), 1200);
    EXPECT_EQ(data.getJewel(), 350);
    EXPECT_EQ(data.free_je(), 2);
    EXPECT_EQ(data.pack_a(), 1);
    EXPECT_EQ(game().inGame()->getShopInter(), nullptr) << "no base screen drawn, none to refresh";

    // An error reply carries no balances: none of them turns to 0, and the ad state stays.
    net().getUpJewel();
    answer("E9003");
    EXPECT_EQ(data.getGold(), 1200);
    EXPECT_EQ(data.getJewel(), 350);
    EXPECT_EQ(data.free_je(), 2);
    EXPECT_EQ(data.pack_a(), 1);
    EXPECT_EQ(data.pack_b(), 1);
    EXPECT_TRUE(AdMgr::getInstance().getAdFreeFlag());
    EXPECT_EQ(OfferwallMgr::getInstance().madeJewel().size(), 1u) << "no toast for 0 crystals";
    // A transport error changes nothing and shows nothing.
    net().getUpJewel();
    failTransport();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(data.getJewel(), 350);
}

}  // namespace
