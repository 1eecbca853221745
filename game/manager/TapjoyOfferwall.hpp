#pragma once

#include "platform/events/Event.hpp"
#include "platform/native/ExtensionContext.hpp"

/// The Tapjoy content placement "offerwall": made after the game info, it requests its content
/// at once and again after each dismissal, which also asks for the balance refresh.
class TapjoyOfferwall {
  public:
    static constexpr const char* CONTEXT_ID = "com.tapjoy";
    static constexpr const char* PLACEMENT = "offerwall";
    /// The notice of a dismissed placement; its other notices are not listened to.
    static constexpr const char* DISMISS = "TJ_CONTENT_DISMISS";

    explicit TapjoyOfferwall(platform::ExtensionContextPtr context);
    ~TapjoyOfferwall();
    TapjoyOfferwall(const TapjoyOfferwall&) = delete;
    TapjoyOfferwall& operator=(const TapjoyOfferwall&) = delete;

    void showContent();

  private:
    void onStatus(platform::Event& event);
    void requestContent();

    platform::ExtensionContextPtr mContext;
};
