#pragma once

#include <optional>
#include <string>

#include "manager/PurchaseDetails.hpp"
#include "platform/events/Event.hpp"

/// What the billing manager tells the shop: a failure, a purchase ready to be reported to the
/// server, a consumed purchase. Not bubbling.
class IAPEvent : public platform::Event {
  public:
    static constexpr const char* CONNECTION_ERROR = "connectionError";
    static constexpr const char* PURCHASE_PRE_RESULT = "purchasePreResult";
    static constexpr const char* PURCHASE_RESULT = "purchaseResult";
    /// Declared for listeners; the manager never sends it.
    static constexpr const char* PURCHASE_RESTORE_RESULT = "purchaseRestoreResult";

    explicit IAPEvent(std::string type, std::optional<PurchaseDetails> params = std::nullopt,
                      bool bubbles = false)
        : Event(std::move(type), bubbles), params(std::move(params)) {}

    /// The purchase the event is about, or none.
    std::optional<PurchaseDetails> params;
};
