/*
 * Runs store purchases as a small state machine over the billing extension. Requests leave through
 * `callStore`, and their results come back to `onStatus`, which uses `CURRENT_OPERATION_TYPE` to
 * tell a fresh purchase from the scan for unconsumed ones. Both paths refresh the store's records,
 * read the details and dispatch `PURCHASE_PRE_RESULT`, then wait for `consume` or `keepUnconsumed`
 * from outside. `mProductId` names the product in hand throughout.
 */
#include "manager/IAPManager.hpp"

#include "custom/InGameConst.hpp"
#include "manager/IAPEvent.hpp"
#include "platform/base/Log.hpp"
#include "platform/native/StatusEvent.hpp"

IAPManager::IAPManager() = default;

IAPManager::~IAPManager() {
    if (mBilling) mBilling->dispose();
}

void IAPManager::init() {
    mPendingPurchases.clear();
    // The crystal packs and the packages alike: a paid package must never be lost either.
    mProducts.clear();
    for (auto id : InGameConst::INAPP_PRODUCTS) mProducts.emplace_back(id);
    for (auto id : InGameConst::PACKAGE_PRODUCTS) mProducts.emplace_back(id);
    // Stays false until `SETUP_SUCCESS`, so purchases and consumes are held back while a new
    // context is being set up.
    mSetUp = false;
    if (mBilling) mBilling->dispose();
    mBilling = platform::ExtensionContext::create(EXTENSION_ID);
    if (!mBilling) {
        platform::Log::info("no billing service on this device");
        dispatchIap(IAPEvent::CONNECTION_ERROR);
        return;
    }
    mBilling->addEventListener(platform::StatusEvent::STATUS, this, [this](platform::Event& event) {
        if (auto* status = dynamic_cast<platform::StatusEvent*>(&event)) onStatus(*status);
    });
    callStore(CALL_SETUP, nlohmann::json::array({InGameConst::INAPP_PK()}));
}

void IAPManager::consumable(const std::string& productId) {
    CURRENT_OPERATION_TYPE = OPERATION_TYPE_PURCHASE_CONSUMABLE;
    mProductId = productId;
    // Without a billing set-up there is no store to ask: the shop closes its wait box.
    if (!mBilling || !mSetUp) {
        dispatchIap(IAPEvent::CONNECTION_ERROR);
        return;
    }
    callStore(CALL_PURCHASE, nlohmann::json::array({productId, PurchaseDetails::ITEM_TYPE_INAPP}));
}

// Returns without an event when there is nothing to consume; otherwise the outcome reaches
// `onStatus` as a consume result.
void IAPManager::consume() {
    if (!mBilling || !mSetUp || mProductId.empty()) return;
    callStore(CALL_CONSUME, nlohmann::json::array({mProductId}));
}

// Moves only a running scan on. After a fresh purchase nothing happens here: the product stays
// owned, and buying it again brings `PURCHASE_ALREADY_OWNED`, which leads back to the report.
void IAPManager::keepUnconsumed() {
    if (CURRENT_OPERATION_TYPE == OPERATION_TYPE_GET_PENDING_PURCHASES) scanStep();
}

void IAPManager::callStore(const char* name, nlohmann::json args) {
    platform::ExtensionCallResult result = mBilling->tryCall(name, args);
    if (result.ok) return;
    // A call the native half refused answers like the failure of its operation.
    platform::Log::info(std::string("billing call refused: ") + name);
    // The names are compared as strings because comparing the `const char*` values would compare
    // addresses. Whatever is not set-up, purchase or refresh falls to the consume error.
    std::string code = name == std::string(CALL_SETUP)      ? SETUP_ERROR
                       : name == std::string(CALL_PURCHASE) ? PURCHASE_ERROR
                       : name == std::string(CALL_REFRESH)  ? REFRESH_ERROR
                                                            : CONSUME_ERROR;
    mBilling->postStatus(code, result.message);
}

void IAPManager::onStatus(const platform::StatusEvent& status) {
    const std::string& code = status.code();
    // This is a reference, so it shows the new value as soon as a branch changes the operation.
    const std::string& op = CURRENT_OPERATION_TYPE;
    if (code == SETUP_ERROR) {
        dispatchIap(IAPEvent::CONNECTION_ERROR);
        return;
    }
    if (code == SETUP_SUCCESS) {
        mSetUp = true;
        scanStep();
        return;
    }
    if (!mSetUp) return;
    if (code == PURCHASE_SUCCESS || code == PURCHASE_ALREADY_OWNED) {
        if (op == OPERATION_TYPE_PURCHASE_CONSUMABLE) {
            // The operation changes before the refresh is requested, so that `REFRESH_SUCCESS`
            // finds the branch that reads this one product.
            CURRENT_OPERATION_TYPE = OPERATION_TYPE_CONSUME_AFTER_PURCHASE;
            callStore(CALL_REFRESH, nlohmann::json::array());
        }
    } else if (code == PURCHASE_ERROR || code == REFRESH_ERROR) {
        dispatchIap(IAPEvent::CONNECTION_ERROR);
    } else if (code == REFRESH_SUCCESS) {
        if (op == OPERATION_TYPE_GET_PENDING_PURCHASES) {
            rebuildPending();
            // The operation is still the pending scan, so this call reports the first found
            // purchase instead of asking for another refresh.
            scanStep();
        } else if (op == OPERATION_TYPE_CONSUME_AFTER_PURCHASE) {
            auto details = PurchaseDetails::fromJson(
                mBilling->call(CALL_GET_PURCHASE, nlohmann::json::array({mProductId})));
            // The store said it sold the product but holds no details of it: nothing can be
            // reported, and the shop closes its wait box.
            if (!details) {
                dispatchIap(IAPEvent::CONNECTION_ERROR);
                return;
            }
            // Kept as a member because `PURCHASE_RESULT` needs the same details after the consume
            // has been answered.
            mPurchase = *details;
            dispatchIap(IAPEvent::PURCHASE_PRE_RESULT, &mPurchase);
        }
    } else if (code == CONSUME_SUCCESS || code == CONSUME_ERROR) {
        if (op == OPERATION_TYPE_GET_PENDING_PURCHASES) {
            // Success and failure both move the scan on, so one purchase that cannot be consumed
            // does not hold up the rest.
            scanStep();
        } else if (op == OPERATION_TYPE_CONSUME_AFTER_PURCHASE) {
            if (code == CONSUME_SUCCESS) {
                dispatchIap(IAPEvent::PURCHASE_RESULT, &mPurchase);
            } else {
                dispatchIap(IAPEvent::CONNECTION_ERROR);
            }
        }
    }
}

// Each call takes one step. With A and B pending, the first call requests the refresh, the next
// reports B, the next A, and the last clears the operation.
void IAPManager::scanStep() {
    if (CURRENT_OPERATION_TYPE != OPERATION_TYPE_GET_PENDING_PURCHASES) {
        CURRENT_OPERATION_TYPE = OPERATION_TYPE_GET_PENDING_PURCHASES;
        callStore(CALL_REFRESH, nlohmann::json::array());
    } else if (!mPendingPurchases.empty()) {
        // The copy is taken and the entry removed before the dispatch, because a listener may call
        // `keepUnconsumed` at once and re-enter this method; the same purchase is then not
        // reported twice.
        PurchaseDetails next = mPendingPurchases.back();
        mPendingPurchases.pop_back();
        mProductId = next.productId;
        dispatchIap(IAPEvent::PURCHASE_PRE_RESULT, &next);
    } else {
        CURRENT_OPERATION_TYPE.clear();
    }
}

void IAPManager::rebuildPending() {
    mPendingPurchases.clear();
    for (const std::string& id : mProducts) {
        auto details =
            PurchaseDetails::fromJson(mBilling->call(CALL_GET_PURCHASE, nlohmann::json::array({id})));
        // An answer counts only if it is an in-app item for the very product asked about.
        if (details && details->isInapp() && details->productId == id) mPendingPurchases.push_back(*details);
    }
}

void IAPManager::dispatchIap(const char* type, const PurchaseDetails* details) {
    IAPEvent event(type, details ? std::optional<PurchaseDetails>(*details) : std::nullopt);
    dispatchEvent(event);
}
