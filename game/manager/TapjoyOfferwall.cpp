/*
 * Requests the placement, shows it on demand, and after each dismissal calls OfferwallMgr and
 * requests the next content; without a context no call or listener is set up.
 */
#include "manager/TapjoyOfferwall.hpp"

#include "manager/OfferwallMgr.hpp"
#include "platform/native/StatusEvent.hpp"

TapjoyOfferwall::TapjoyOfferwall(platform::ExtensionContextPtr context) : mContext(std::move(context)) {
    if (!mContext) return;
    // Registered before the first request so that a notice raised during that call is not missed.
    mContext->addEventListener(platform::StatusEvent::STATUS, this, &TapjoyOfferwall::onStatus);
    requestContent();
}

TapjoyOfferwall::~TapjoyOfferwall() {
    if (mContext)
        mContext->removeEventListener(platform::StatusEvent::STATUS, this, &TapjoyOfferwall::onStatus);
}

void TapjoyOfferwall::requestContent() {
    if (mContext) mContext->call("requestContent", nlohmann::json::array({PLACEMENT}));
}

void TapjoyOfferwall::showContent() {
    if (mContext) mContext->call("showContent", nlohmann::json::array({PLACEMENT}));
}

void TapjoyOfferwall::onStatus(platform::Event& event) {
    auto* status = dynamic_cast<platform::StatusEvent*>(&event);
    if (!status || status->code() != DISMISS) return;
    OfferwallMgr::getInstance().chkUpRuby();
    requestContent();
}
