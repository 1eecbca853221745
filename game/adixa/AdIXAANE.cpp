/*
 * Forwards the game's ad requests to a native extension context and turns the context's status
 * notices back into AdEvents. Requests go out by name with a JSON array of arguments, mostly
 * through call(), which answers null when there is no context. Results of loading and showing come
 * back later through onStatus(), so listeners should be in place before requests are made.
 */
#include "adixa/AdIXAANE.hpp"

#include "adixa/AdEvent.hpp"
#include "platform/base/Log.hpp"
#include "platform/native/StatusEvent.hpp"

namespace {

// Keeps the argument in its position as a JSON null, so the array has the same length with or
// without a test device.
nlohmann::json orNull(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json();
}

// Anything but a string becomes "", so a null answer from call() reads as not loaded in
// isInterstitial() and isVideo().
std::string asText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

AdIXAANE::AdIXAANE() {
    mContext = platform::ExtensionContext::create(CONTEXT_ID);
    if (!mContext) {
        platform::Log::info("Error! ANE was not properly added to your project.");
        // mContext stays null, and the other methods check for that.
        return;
    }
    mContext->addEventListener(platform::StatusEvent::STATUS, this, &AdIXAANE::onStatus);
}

AdIXAANE::~AdIXAANE() {
    if (mContext) mContext->removeEventListener(platform::StatusEvent::STATUS, this, &AdIXAANE::onStatus);
}

void AdIXAANE::onStatus(platform::Event& event) {
    auto* status = dynamic_cast<platform::StatusEvent*>(&event);
    if (!status) return;
    // Logged before the lookup, so codes that produce no event still leave a trace.
    platform::Log::info("AdIXAANE: " + status->code() +
                        (status->level().empty() ? "" : " " + status->level()));
    if (auto ad = AdEvent::fromStatus(status->code(), status->level())) dispatchEvent(*ad);
}

nlohmann::json AdIXAANE::call(const std::string& name, nlohmann::json args) {
    // Without the extension every call answers none.
    if (!mContext) return nullptr;
    return mContext->call(name, args);
}

void AdIXAANE::init(const std::string& appId) {
    // Uses tryCall instead of call() because a failure here must reach listeners as INIT_FAIL,
    // with or without a context.
    platform::ExtensionCallResult result;
    if (mContext)
        result = mContext->tryCall("init", nlohmann::json::array({appId}));
    else
        result = {false, nullptr, 0, "no context"};
    if (result.ok) return;
    AdEvent failed(AdEvent::INIT_FAIL,
                   result.errorId == 3500
                       ? "Isn't it clear, that ANDROID Extension will NOT work on PC/Mac???"
                       : "ANE was not properly added to your project.");
    dispatchEvent(failed);
}

void AdIXAANE::initMedium(const std::string& unitId, int size, int hAlign, int vAlign,
                          std::optional<std::string> testDevice) {
    const auto args = nlohmann::json::array({unitId, size, hAlign, vAlign, orNull(testDevice)});
    // A failure is only logged; unlike init(), no event is dispatched.
    if (!mContext || !mContext->tryCall("initMedium", args).ok) platform::Log::info("Error! initMedium!");
}

void AdIXAANE::showMedium(int hAlign, int vAlign) {
    call("showMedium", nlohmann::json::array({hAlign, vAlign}));
}

void AdIXAANE::hideMedium() {
    call("hideMedium");
}

void AdIXAANE::cacheInterstitial(const std::string& unitId, std::optional<std::string> testDevice) {
    call("cacheInterstitial", nlohmann::json::array({unitId, orNull(testDevice)}));
}

void AdIXAANE::showInterstitial() {
    call("showInterstitial");
}

std::string AdIXAANE::isInterstitial() {
    return asText(call("isInterstitial"));
}

void AdIXAANE::initVideo() {
    call("initVideo");
}

void AdIXAANE::loadVideo(const std::string& unitId) {
    call("loadVideo", nlohmann::json::array({unitId}));
}

void AdIXAANE::showVideo() {
    call("showVideo");
}

std::string AdIXAANE::isVideo() {
    return asText(call("isVideo"));
}

void AdIXAANE::show(const std::string& unitId, int size, int hAlign, int vAlign,
                    std::optional<std::string> testDevice) {
    call("show", nlohmann::json::array({unitId, size, hAlign, vAlign, orNull(testDevice)}));
}

void AdIXAANE::hide() {
    call("hide");
}

void AdIXAANE::dispose() {
    // The native side is told first, while the context can still take calls.
    call("dispose");
    if (mContext) mContext->dispose();
}
