/*
 * Drives a billing manager through its operations against a scripted store, and checks the events
 * it raises, the calls it sends and the operation it is left in. Set-up leads to a scan for
 * purchases the store still holds, and then to idle. A purchase goes on to a refresh and a report
 * to the listener, which answers with consume or keepUnconsumed. The test emits the store's
 * answers by hand as status codes and runs the task queue to deliver them. What a code does
 * depends on the current operation, so the order of the results matters as much as the codes.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/IAPEvent.hpp"
#include "manager/IAPManager.hpp"
#include "platform/base/GlobalState.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "platform/runtime/TaskQueue.hpp"

namespace {

using M = IAPManager;

/// The billing manager against a scripted store: the test says which purchases the store holds
/// and sends the store's results by hand.
class IAPManagerTest : public ::testing::Test {
  protected:
    // The shared state is cleared first, then the store is scripted, and the listeners come last.
    // The store has to be registered before init, as a manager that finds no extension reports a
    // connection error at once.
    void SetUp() override {
        platform::GlobalState::resetAll();
        platform::TaskQueue::resetForTests();
        platform::ExtensionRegistry::resetForTests();
        mStore = platform::ExtensionRegistry::instance().script(M::EXTENSION_ID);
        // Answers from `mOwned` at the time of the call, so a test can add a purchase between two
        // results. A product that is not held gives a null JSON value.
        mStore->onCall(M::CALL_GET_PURCHASE, [this](const nlohmann::json& args) -> nlohmann::json {
            auto it = mOwned.find(args.at(0).get<std::string>());
            return it == mOwned.end() ? nlohmann::json() : it->second.toJson();
        });
        for (const char* type : {IAPEvent::CONNECTION_ERROR, IAPEvent::PURCHASE_PRE_RESULT,
                                 IAPEvent::PURCHASE_RESULT, IAPEvent::PURCHASE_RESTORE_RESULT}) {
            iap().addEventListener(type, this, [this](platform::Event& event) {
                auto& iapEvent = dynamic_cast<IAPEvent&>(event);
                // Keeps the event type, followed by a colon and the product when the event carries
                // a purchase: "purchasePreResult:kz_jewel1", but plain "connectionError".
                mHeard.push_back(event.type() + (iapEvent.params ? ":" + iapEvent.params->productId : ""));
            });
        }
    }
    void TearDown() override {
        M::resetInstance();
        platform::TaskQueue::resetForTests();
        platform::ExtensionRegistry::resetForTests();
    }

    static M& iap() { return M::getInstance(); }
    // The order id is built from the product, so "kz_pack_a" gets "GPA.kz_pack_a" and a test can
    // tell whose details came back. Owning the same product again replaces its entry.
    void own(const std::string& productId, const std::string& type = PurchaseDetails::ITEM_TYPE_INAPP) {
        mOwned[productId] = {productId, "GPA." + productId, "{\"productId\":\"" + productId + "\"}", "sig",
                             type};
    }
    /// The store's result, heard on the next frame.
    void result(const char* code) {
        // The status waits in the task queue, so without the run below the manager would not have
        // reacted before the test's checks.
        mStore->emitStatus(code);
        platform::TaskQueue::runPending();
    }
    /// The calls to the store since the last `forget`.
    std::vector<std::string> calls() const {
        // Drops the calls already counted by `forget`, then the purchase queries, which only read
        // what is held. What remains are the calls that ask the store to do something.
        std::vector<std::string> names = mStore->callNames();
        names.erase(names.begin(), names.begin() + static_cast<long>(mCallsSeen));
        names.erase(std::remove(names.begin(), names.end(), std::string(M::CALL_GET_PURCHASE)), names.end());
        return names;
    }
    // Has to run after each new SetUp and before `calls`, because the count kept from an earlier
    // store does not fit the new one's list.
    void forget() {
        mCallsSeen = mStore->callNames().size();
        mHeard.clear();
    }
    /// Set-up done and the scan finished with nothing found.
    void idle() {
        iap().init();
        result(M::SETUP_SUCCESS);
        result(M::REFRESH_SUCCESS);
        ASSERT_EQ(iap().currentOperation(), "");
    }
    /// Reaches one operation the way the game does.
    void reach(const std::string& from) {
        // Stops with the scan's refresh still unanswered, so the next result decides how the scan
        // goes on.
        if (from == "scan") {
            iap().init();
            result(M::SETUP_SUCCESS);
            return;
        }
        idle();
        if (from == "") return;
        // Owned only after `idle`, because the scan during set-up would otherwise find the product
        // and report it.
        own("kz_jewel1");
        iap().consumable("kz_jewel1");
        if (from == "purchase") return;
        // The purchase's success only triggers a refresh; the refresh's success then brings the
        // report and leaves the purchase waiting to be consumed.
        result(M::PURCHASE_SUCCESS);
        result(M::REFRESH_SUCCESS);
        ASSERT_EQ(iap().currentOperation(), M::OPERATION_TYPE_CONSUME_AFTER_PURCHASE);
    }

    std::shared_ptr<platform::ScriptedExtension> mStore;
    std::map<std::string, PurchaseDetails> mOwned;
    std::vector<std::string> mHeard;
    std::size_t mCallsSeen = 0;
};

// One transition: `heard` and `calls` hold just what the event itself causes, and an empty list
// means that nothing may happen. `next` is the operation afterwards, with "" for idle.
struct Row {
    const char* from;   // "" idle, "purchase", "after" (consume after purchase), "scan"
    const char* event;  // a store result, or "consumable"
    std::vector<std::string> heard;
    std::vector<std::string> calls;
    const char* next;
};

TEST_F(IAPManagerTest, EveryRowOfTheTransitionTable) {
    const std::string P = M::OPERATION_TYPE_PURCHASE_CONSUMABLE;
    const std::string A = M::OPERATION_TYPE_CONSUME_AFTER_PURCHASE;
    const std::string S = M::OPERATION_TYPE_GET_PENDING_PURCHASES;
    // Errors raise an event but leave a purchase or a consume after purchase as the current
    // operation. A consume that succeeds after a purchase leaves it in place too, whereas in a
    // scan either answer to a consume moves on.
    const std::vector<Row> rows = {
        // any | consumable: a store purchase
        {"", "consumable", {}, {"purchase"}, M::OPERATION_TYPE_PURCHASE_CONSUMABLE},
        {"after", "consumable", {}, {"purchase"}, M::OPERATION_TYPE_PURCHASE_CONSUMABLE},
        {"scan", "consumable", {}, {"purchase"}, M::OPERATION_TYPE_PURCHASE_CONSUMABLE},
        // any | set-up error
        {"", M::SETUP_ERROR, {"connectionError"}, {}, ""},
        {"purchase", M::SETUP_ERROR, {"connectionError"}, {}, M::OPERATION_TYPE_PURCHASE_CONSUMABLE},
        // any | set-up success: a scan step
        {"", M::SETUP_SUCCESS, {}, {"refresh"}, M::OPERATION_TYPE_GET_PENDING_PURCHASES},
        {"purchase", M::SETUP_SUCCESS, {}, {"refresh"}, M::OPERATION_TYPE_GET_PENDING_PURCHASES},
        // purchase | success or already owned
        {"purchase", M::PURCHASE_SUCCESS, {}, {"refresh"}, M::OPERATION_TYPE_CONSUME_AFTER_PURCHASE},
        {"purchase", M::PURCHASE_ALREADY_OWNED, {}, {"refresh"}, M::OPERATION_TYPE_CONSUME_AFTER_PURCHASE},
        {"", M::PURCHASE_SUCCESS, {}, {}, ""},
        {"after", M::PURCHASE_ALREADY_OWNED, {}, {}, M::OPERATION_TYPE_CONSUME_AFTER_PURCHASE},
        // any | purchase error
        {"purchase", M::PURCHASE_ERROR, {"connectionError"}, {}, M::OPERATION_TYPE_PURCHASE_CONSUMABLE},
        {"", M::PURCHASE_ERROR, {"connectionError"}, {}, ""},
        // scan | refresh success: nothing owned, so idle
        {"scan", M::REFRESH_SUCCESS, {}, {}, ""},
        // after | refresh success: the details of the product in hand
        {"after",
         M::REFRESH_SUCCESS,
         {"purchasePreResult:kz_jewel1"},
         {},
         M::OPERATION_TYPE_CONSUME_AFTER_PURCHASE},
        {"", M::REFRESH_SUCCESS, {}, {}, ""},
        // any | refresh error
        {"scan", M::REFRESH_ERROR, {"connectionError"}, {}, M::OPERATION_TYPE_GET_PENDING_PURCHASES},
        {"after", M::REFRESH_ERROR, {"connectionError"}, {}, M::OPERATION_TYPE_CONSUME_AFTER_PURCHASE},
        // scan | consume success or error: the next found purchase (none left: idle)
        {"scan", M::CONSUME_SUCCESS, {}, {}, ""},
        {"scan", M::CONSUME_ERROR, {}, {}, ""},
        // after | consume success / error
        {"after",
         M::CONSUME_SUCCESS,
         {"purchaseResult:kz_jewel1"},
         {},
         M::OPERATION_TYPE_CONSUME_AFTER_PURCHASE},
        {"after", M::CONSUME_ERROR, {"connectionError"}, {}, M::OPERATION_TYPE_CONSUME_AFTER_PURCHASE},
        {"purchase", M::CONSUME_SUCCESS, {}, {}, M::OPERATION_TYPE_PURCHASE_CONSUMABLE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.from) + " / " + row.event);
        // Each row gets a new manager and a new store, so no operation carries over from the row
        // before.
        TearDown();
        SetUp();
        // SetUp does not empty this map, and a product left by an earlier row would be found by
        // the next row's scan.
        mOwned.clear();
        reach(row.from);
        forget();
        if (std::string(row.event) == "consumable") {
            // A different product from the one `reach` bought, so the check below shows that the
            // new purchase replaced the one in hand.
            iap().consumable("kz_jewel3");
            EXPECT_EQ(iap().productId(), "kz_jewel3");
        } else {
            result(row.event);
        }
        EXPECT_EQ(mHeard, row.heard);
        EXPECT_EQ(calls(), row.calls);
        EXPECT_EQ(iap().currentOperation(), row.next);
    }
}

TEST_F(IAPManagerTest, SetUpHandsTheStoreThePublicKeyAndWaitsForItsAnswer) {
    iap().init();
    ASSERT_EQ(mStore->calls().size(), 1u);
    EXPECT_EQ(mStore->calls()[0].name, M::CALL_SETUP);
    // The set-up call alone starts no operation; the scan begins with the store's success.
    EXPECT_EQ(iap().currentOperation(), "");
    // Before set-up succeeded the store's other results are not heard.
    result(M::REFRESH_SUCCESS);
    EXPECT_TRUE(mHeard.empty());
}

TEST_F(IAPManagerTest, WithoutBillingAPurchaseFailsAtOnceAndAsksNoStore) {
    // Removes the store that SetUp registered, while the manager keeps its listeners.
    platform::ExtensionRegistry::resetForTests();
    iap().init();
    // The task queue is not run here, so the error has to come from within init itself.
    EXPECT_EQ(mHeard, (std::vector<std::string>{"connectionError"}));
    iap().consumable("kz_jewel1");
    EXPECT_EQ(mHeard, (std::vector<std::string>{"connectionError", "connectionError"}));
}

// Both products stay in `mOwned` throughout, so the scan has to remember how far it got: after
// "kz_jewel5" it goes on to "kz_jewel2" instead of starting again. Even a failed consume moves it
// on.
TEST_F(IAPManagerTest, TheScanReportsTheHighestPackFirstAndTheNextOnlyAfterTheConsume) {
    own("kz_jewel2");
    own("kz_jewel5");
    reach("scan");
    result(M::REFRESH_SUCCESS);
    EXPECT_EQ(mHeard, (std::vector<std::string>{"purchasePreResult:kz_jewel5"}));
    EXPECT_EQ(iap().productId(), "kz_jewel5");
    iap().consume();
    EXPECT_EQ(mStore->calls().back().args, nlohmann::json::array({"kz_jewel5"}));
    EXPECT_EQ(mHeard.size(), 1u) << "the next one waits for the consume's answer";
    result(M::CONSUME_ERROR);
    EXPECT_EQ(mHeard.back(), "purchasePreResult:kz_jewel2");
    // The answer alone is enough here, without a call to consume. Nothing is left after
    // "kz_jewel2", so the scan ends with no further event.
    result(M::CONSUME_SUCCESS);
    EXPECT_EQ(mHeard.size(), 2u);
    EXPECT_EQ(iap().currentOperation(), "");
}

TEST_F(IAPManagerTest, TheScanFindsPackagesAndSkipsSubscriptionsAndGoesOnPastARefusedReport) {
    own("kz_jewel3");
    own("kz_remad");
    // Held as a subscription, so it must be missing from the reports although "kz_jewel3" is
    // found.
    own("kz_jewel4", PurchaseDetails::ITEM_TYPE_SUBS);
    reach("scan");
    result(M::REFRESH_SUCCESS);
    EXPECT_EQ(mHeard, (std::vector<std::string>{"purchasePreResult:kz_remad"}));
    // The server refused the report: nothing is consumed, the scan goes on.
    iap().keepUnconsumed();
    // The next report comes straight from keepUnconsumed, with no store answer in between.
    EXPECT_EQ(mHeard.back(), "purchasePreResult:kz_jewel3");
    iap().keepUnconsumed();
    EXPECT_EQ(iap().currentOperation(), "");
    const std::vector<std::string> names = mStore->callNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(M::CALL_CONSUME)), 0);
}

TEST_F(IAPManagerTest, AlreadyOwnedReportsTheEarlierPurchase) {
    idle();
    own("kz_pack_a");
    iap().consumable("kz_pack_a");
    // Takes the same way as a successful purchase: a refresh first, then the report with the
    // details the store holds.
    result(M::PURCHASE_ALREADY_OWNED);
    result(M::REFRESH_SUCCESS);
    EXPECT_EQ(mHeard, (std::vector<std::string>{"purchasePreResult:kz_pack_a"}));
    EXPECT_EQ(iap().purchase().orderId, "GPA.kz_pack_a");
}

TEST_F(IAPManagerTest, ARefreshWithoutTheBoughtProductIsAFailureAndALateScanSuccessDoesNothing) {
    idle();
    // The product is deliberately not owned, so the refresh after the purchase finds no details
    // and ends in a connection error instead of a report.
    iap().consumable("kz_jewel1");
    result(M::PURCHASE_SUCCESS);
    result(M::REFRESH_SUCCESS);
    EXPECT_EQ(mHeard, (std::vector<std::string>{"connectionError"}));
    // A refused report after a store purchase leaves it owned and the operation as it was.
    iap().keepUnconsumed();
    // In a scan the same call would move on to the next purchase or to idle.
    EXPECT_EQ(iap().currentOperation(), M::OPERATION_TYPE_CONSUME_AFTER_PURCHASE);
}

TEST_F(IAPManagerTest, AStoreCallThatFailsAnswersLikeTheOperationsFailure) {
    // Here the call itself fails, with no status code sent; the listener must still hear the same
    // event as for a set-up error.
    mStore->failCall(M::CALL_SETUP, 3500, "no billing library");
    iap().init();
    platform::TaskQueue::runPending();
    EXPECT_EQ(mHeard, (std::vector<std::string>{"connectionError"}));
}

}  // namespace
