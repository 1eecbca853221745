#pragma once

#include <string>
#include <vector>

#include "manager/PurchaseDetails.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/native/ExtensionContext.hpp"
#include "util/Singleton.hpp"

namespace platform {
class StatusEvent;
}

/// In-app billing, one operation at a time. A paid purchase is consumed in the store only after
/// the game server has credited it: the manager reports it ready ("purchasePreResult"), the
/// server client sends it and calls `consume` once the server said "TRUE", or `keepUnconsumed`
/// when it did not. At set-up the manager also looks for paid purchases never consumed (an app
/// closed mid-way, a refused or lost report) and reports them one after another.
///
/// The billing extension answers every call later with a status notice whose code is one of
/// the results below; after a refresh, "getPurchase" reads the details of one product.
class IAPManager : public platform::EventDispatcher, public Singleton<IAPManager> {
  public:
    // The billing extension's vocabulary.
    /// A second construction throws this: the object's string form, then the warning.
    static constexpr const char* SINGLETON_ERROR =
        "[object IAPManager] is a Singleton. Use getInstance() instead!";
    static constexpr const char* EXTENSION_ID = "com.kuv.billing";
    static constexpr const char* CALL_SETUP = "setup";               // [public key]
    static constexpr const char* CALL_PURCHASE = "purchase";         // [product id, item type]
    static constexpr const char* CALL_REFRESH = "refresh";           // []
    static constexpr const char* CALL_GET_PURCHASE = "getPurchase";  // [product id] -> details or null
    static constexpr const char* CALL_CONSUME = "consume";           // [product id]
    static constexpr const char* SETUP_SUCCESS = "SETUP_SUCCESS";
    static constexpr const char* SETUP_ERROR = "SETUP_ERROR";
    static constexpr const char* PURCHASE_SUCCESS = "PURCHASE_SUCCESS";
    static constexpr const char* PURCHASE_ALREADY_OWNED = "PURCHASE_ALREADY_OWNED";
    static constexpr const char* PURCHASE_ERROR = "PURCHASE_ERROR";
    static constexpr const char* REFRESH_SUCCESS = "REFRESH_SUCCESS";
    static constexpr const char* REFRESH_ERROR = "REFRESH_ERROR";
    static constexpr const char* CONSUME_SUCCESS = "CONSUME_SUCCESS";
    static constexpr const char* CONSUME_ERROR = "CONSUME_ERROR";

    // The operations; each holds its own name.
    static constexpr const char* OPERATION_TYPE_PURCHASE_CONSUMABLE = "OPERATION_TYPE_PURCHASE_CONSUMABLE";
    static constexpr const char* OPERATION_TYPE_CONSUME_AFTER_PURCHASE =
        "OPERATION_TYPE_CONSUME_AFTER_PURCHASE";
    static constexpr const char* OPERATION_TYPE_GET_PENDING_PURCHASES =
        "OPERATION_TYPE_GET_PENDING_PURCHASES";

    IAPManager();
    ~IAPManager() override;

    /// Sets billing up and starts the scan for unconsumed purchases; once a run.
    void init();
    /// Starts a store purchase of the product as an in-app item.
    void consumable(const std::string& productId);
    /// Consumes `mProductId` in the store (the server credited it).
    void consume();
    /// The server did not credit `mProductId` (a refusal or a lost report): it stays owned, so
    /// it is reported again, and a running scan goes on with the next found purchase.
    void keepUnconsumed();

    const std::string& currentOperation() const { return CURRENT_OPERATION_TYPE; }
    const std::string& productId() const { return mProductId; }
    const PurchaseDetails& purchase() const { return mPurchase; }
    const std::vector<PurchaseDetails>& pendingPurchases() const { return mPendingPurchases; }
    const std::vector<std::string>& products() const { return mProducts; }

  private:
    void onStatus(const platform::StatusEvent& status);
    void scanStep();
    void rebuildPending();
    void dispatchIap(const char* type, const PurchaseDetails* details = nullptr);
    void callStore(const char* name, nlohmann::json args);

    std::string CURRENT_OPERATION_TYPE;
    std::string mProductId;
    PurchaseDetails mPurchase;
    std::vector<PurchaseDetails> mPendingPurchases;
    std::vector<std::string> mProducts;
    platform::ExtensionContextPtr mBilling;
    /// True once set-up succeeded: only then are the purchase, refresh and consume results heard.
    bool mSetUp = false;
};
