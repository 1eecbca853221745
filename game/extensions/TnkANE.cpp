/*
 * Sends offerwall requests and device queries to a native extension context, and re-dispatches the
 * context's status notices as events of this object. Replies come back directly from each call,
 * while notices take their own path: the constructor subscribes onStatus(), which passes on the
 * codes that TNKANEEvent knows and drops the rest. Without a context, queries return empty text or
 * 0 and no notices arrive.
 */
#include "extensions/TnkANE.hpp"

#include "extensions/TNKANEEvent.hpp"
#include "platform/base/Log.hpp"
#include "platform/native/StatusEvent.hpp"

TnkANE::TnkANE() {
    mContext = platform::ExtensionContext::create(CONTEXT_ID);
    if (!mContext) {
        platform::Log::info("[TnkANE] context is null.");
        return;
    }
    mContext->addEventListener(platform::StatusEvent::STATUS, this, &TnkANE::onStatus);
}

TnkANE::~TnkANE() {
    // The subscription refers to this object by plain pointer, so it has to end before the object
    // does.
    if (mContext) mContext->removeEventListener(platform::StatusEvent::STATUS, this, &TnkANE::onStatus);
}

void TnkANE::onStatus(platform::Event& event) {
    auto* status = dynamic_cast<platform::StatusEvent*>(&event);
    if (!status) return;
    if (auto tnk = TNKANEEvent::fromStatus(status->code(), status->level())) dispatchEvent(*tnk);
}

std::string TnkANE::text(const std::string& name, nlohmann::json args) {
    if (!mContext) return {};
    const auto value = mContext->call(name, args);
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string TnkANE::setCustno(const std::string& custno) {
    return text("tnk_setCustno", nlohmann::json::array({custno}));
}

std::string TnkANE::showAdList(std::optional<std::string> title) {
    // A missing title is sent as JSON null inside the array, so the native side still gets one
    // argument and can tell it from an empty title.
    return text("tnk_showAdList", nlohmann::json::array({title ? nlohmann::json(*title) : nlohmann::json()}));
}

std::string TnkANE::TnkIncentiveAd(const std::string& type) {
    return text("tnk_incentiveAd", nlohmann::json::array({type}));
}

std::string TnkANE::TnkVideoAd(const std::string& type) {
    return text("tnk_videoAd", nlohmann::json::array({type}));
}

std::string TnkANE::isWifi() {
    return text("is_wifi");
}

int TnkANE::getRunningServiceCnt(const std::string& className) {
    if (!mContext) return 0;
    const auto value = mContext->call("get_running_service_cnt", nlohmann::json::array({className}));
    return value.is_number_integer() ? value.get<int>() : 0;
}

std::string TnkANE::isKeyboard() {
    return text("is_keyboard");
}

std::string TnkANE::TestShow() {
    platform::Log::info("test_show!");
    return text("test_show");
}
