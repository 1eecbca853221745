/*
 * Forwards device requests to a native extension context and reduces each JSON reply to a plain
 * C++ type. The operations pack their arguments into an array and go through call(), most of them
 * by way of text() or boolean(). A missing context or a reply of another type gives a neutral
 * value (empty text, false, 0 or an empty array), so callers cannot tell these cases from a real
 * empty answer. isSupported() stands apart: it is static, uses a short-lived context and remembers
 * its result until the global state is reset.
 */
#include "extensions/ContactMgr.hpp"

#include <optional>

#include "platform/base/GlobalState.hpp"
#include "platform/base/Log.hpp"

namespace {

// The static flag registers the reset once, on first use. The reset handler calls this function
// again, so it must not run until that first call has finished.
std::optional<bool>& supportAnswer() {
    static std::optional<bool> answer;
    static const bool registered = platform::GlobalState::add(
        "ContactMgr.isSupported", platform::GlobalState::Layer::MANAGERS, [] { supportAnswer().reset(); });
    static_cast<void>(registered);
    return answer;
}

}  // namespace

ContactMgr::ContactMgr() {
    mContext = platform::ExtensionContext::create(CONTEXT_ID);
    if (!mContext) platform::Log::info("[ContactMgr] context is null.");
}

nlohmann::json ContactMgr::call(const std::string& name, nlohmann::json args) {
    // A null pointer becomes JSON null, which fails the type checks of the callers and so leads to
    // their fallback values.
    if (!mContext) return nullptr;
    return mContext->call(name, args);
}

std::string ContactMgr::text(const std::string& name, nlohmann::json args) {
    const auto value = call(name, std::move(args));
    return value.is_string() ? value.get<std::string>() : std::string();
}

bool ContactMgr::boolean(const std::string& name, nlohmann::json args) {
    const auto value = call(name, std::move(args));
    // The type is tested first because get<bool>() throws on a value that is not a boolean.
    return value.is_boolean() && value.get<bool>();
}

std::string ContactMgr::toastMsg(const std::string& message) {
    return text("ToastMsg", nlohmann::json::array({message}));
}

std::string ContactMgr::mediaScan(const std::string& path) {
    return text("MediaScan", nlohmann::json::array({path}));
}

std::string ContactMgr::shareImage(const std::string& fileUrl, const std::string& chooserTitle,
                                   const std::string& subject, const std::string& content) {
    return text("ShareImage", nlohmann::json::array({fileUrl, chooserTitle, subject, content}));
}

std::string ContactMgr::shareTxt(const std::string& chooserTitle, const std::string& subject,
                                 const std::string& content) {
    return text("ShareTxt", nlohmann::json::array({chooserTitle, subject, content}));
}

nlohmann::json ContactMgr::getContactsSimple() {
    auto value = call("getContactsSimple");
    return value.is_array() ? value : nlohmann::json::array();
}

std::string ContactMgr::getMyPhoneNumber() {
    return text("getMyPhoneNumber");
}

std::string ContactMgr::getDeviceId() {
    return text("getDeviceId");
}

int ContactMgr::getDp() {
    const auto value = call("GetDp");
    // Only a JSON integer counts: 320 is returned, while 320.0 is a floating-point number and
    // gives 0.
    return value.is_number_integer() ? value.get<int>() : 0;
}

int ContactMgr::getWDp() {
    const auto value = call("GetWDp");
    return value.is_number_integer() ? value.get<int>() : 0;
}

bool ContactMgr::isRunningApp(const std::string& packageName) {
    return boolean("isRunningApp", nlohmann::json::array({packageName}));
}

bool ContactMgr::isInstalledApp(const std::string& packageName) {
    return boolean("isInstalledApp", nlohmann::json::array({packageName}));
}

bool ContactMgr::startApp(const std::string& packageName) {
    return boolean("startApp", nlohmann::json::array({packageName}));
}

bool ContactMgr::isSupported() {
    auto& answer = supportAnswer();
    if (answer) return *answer;
    // Stored before the probe, so a context that cannot be created is remembered as unsupported
    // too and is not tried again on the next call.
    answer = false;
    if (auto probe = platform::ExtensionContext::create(EXTENSION_ID)) {
        const auto result = probe->tryCall("contactEditorIsSupported");
        // All three must hold: the call went through, it returned a boolean, and that boolean is
        // true.
        answer = result.ok && result.value.is_boolean() && result.value.get<bool>();
        probe->dispose();
    }
    return *answer;
}

void ContactMgr::dispose() {
    if (mContext) mContext->dispose();
}
