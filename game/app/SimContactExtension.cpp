/*
 * Answers device utility calls at once with fixed values, apart from ToastMsg, which draws a
 * toast; no event is sent and no state is kept.
 */
#include "app/SimContactExtension.hpp"

#include "app/SimAdOverlay.hpp"
#include "extensions/ContactMgr.hpp"
#include "platform/native/ExtensionRegistry.hpp"

nlohmann::json SimContactExtension::call(const std::string& name, const nlohmann::json& args) {
    if (name == "ToastMsg") {
        // A missing or non-text argument draws nothing, yet the call still answers OK.
        if (args.is_array() && !args.empty() && args[0].is_string())
            SimAdOverlay::toast(args[0].get<std::string>());
        return "OK";
    }
    if (name == "getContactsSimple") return nlohmann::json::array();
    if (name == "GetDp" || name == "GetWDp") return 0;
    if (name == "isRunningApp" || name == "isInstalledApp" || name == "startApp" ||
        name == "contactEditorIsSupported")
        return false;
    return "";
}

// Both ids get a factory for this class, so either one reaches these answers.
void SimContactExtension::install() {
    auto& registry = platform::ExtensionRegistry::instance();
    registry.add(ContactMgr::CONTEXT_ID, [] { return std::make_unique<SimContactExtension>(); });
    registry.add(ContactMgr::EXTENSION_ID, [] { return std::make_unique<SimContactExtension>(); });
}
