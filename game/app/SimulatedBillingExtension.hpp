#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/native/NativeExtension.hpp"

class StoreDialog;

/// The desktop's billing extension: a store that opens its own purchase sheet (StoreDialog),
/// makes an order with a unique id and purchase data signed by the development key of the
/// settings, and keeps owned, unconsumed purchases in the app storage folder, so they outlive
/// a restart. Settings can answer the sheet for scripts ("billing.store.outcome": bought,
/// cancelled, failed or owned) and make one operation fail ("billing.store.fault": setup,
/// refresh or consume).
class SimulatedBillingExtension : public platform::NativeExtension {
  public:
    static constexpr const char* OUTCOME_BOUGHT = "bought";
    static constexpr const char* OUTCOME_CANCELLED = "cancelled";
    static constexpr const char* OUTCOME_FAILED = "failed";
    static constexpr const char* OUTCOME_OWNED = "owned";

    SimulatedBillingExtension();
    ~SimulatedBillingExtension() override;

    nlohmann::json call(const std::string& name, const nlohmann::json& args) override;
    void detach() override;

    /// The sheet on show, or none.
    const std::shared_ptr<StoreDialog>& dialog() const { return mDialog; }
    /// The price the sheet shows for a product.
    static std::string priceOf(const std::string& productId);
    /// Registers the extension under the billing extension id.
    static void install();
    /// With "billing.store.preview" set to a product id, opens the sheet of that product (to look
    /// at it; its answer buys nothing). Called once the runtime knows its screen.
    static void openPreview();
    /// The preview sheet on show, or none.
    static const std::shared_ptr<StoreDialog>& preview();

  private:
    void purchase(const std::string& productId);
    void makeOrder(const std::string& productId);
    void load();
    void save();

    /// Owned purchases by product id, as the billing manager reads them.
    std::map<std::string, nlohmann::json> mOwned;
    std::shared_ptr<StoreDialog> mDialog;
    bool mSetUp = false;
};
