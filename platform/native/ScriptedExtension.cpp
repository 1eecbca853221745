/*
 * Plays a native extension from prepared answers and records the calls it receives. Each context
 * owns a ScriptedHalf that forwards to one shared script through a weak pointer. The half enters
 * its context in the script's list on attach and takes it out on detach, and emitStatus() relies
 * on that list to reach live contexts.
 */
#include "platform/native/ScriptedExtension.hpp"

#include <algorithm>
#include <memory>

#include "platform/native/ExtensionContext.hpp"

namespace platform {

/// The per-context half: forwards calls to the script and tells it which contexts listen.
class ScriptedHalf : public NativeExtension {
  public:
    explicit ScriptedHalf(std::weak_ptr<ScriptedExtension> script) : mScript(std::move(script)) {}
    nlohmann::json call(const std::string& name, const nlohmann::json& args) override {
        auto s = mScript.lock();
        return s ? s->handle(name, args) : nlohmann::json();
    }
    void attach(ExtensionContext& ctx) override {
        NativeExtension::attach(ctx);
        if (auto s = mScript.lock()) s->mContexts.push_back(&ctx);
    }
    void detach() override {
        // Must come before the base detach() clears context(); otherwise the erase would look for
        // null and leave the old pointer in the list.
        if (auto s = mScript.lock()) std::erase(s->mContexts, context());
        NativeExtension::detach();
    }

  private:
    std::weak_ptr<ScriptedExtension> mScript;
};

void ScriptedExtension::answer(const std::string& name, nlohmann::json value) {
    mHandlers[name] = [value = std::move(value)](const nlohmann::json&) { return value; };
}

void ScriptedExtension::onCall(const std::string& name, Handler handler) {
    mHandlers[name] = std::move(handler);
}

void ScriptedExtension::failCall(const std::string& name, int errorId, std::string message) {
    mFailures[name] = {errorId, std::move(message)};
}

std::vector<std::string> ScriptedExtension::callNames() const {
    std::vector<std::string> names;
    for (const Call& c : mCalls) names.push_back(c.name);
    return names;
}

void ScriptedExtension::emitStatus(const std::string& code, const std::string& level) {
    for (ExtensionContext* ctx : mContexts) ctx->postStatus(code, level);
}

// The script must be owned by a shared_ptr; without one weak_from_this() is empty and the half
// would answer null to every call.
std::unique_ptr<NativeExtension> ScriptedExtension::makeHalf() {
    // The registry holds the script through a weak pointer; the test owns it.
    return std::make_unique<ScriptedHalf>(weak_from_this());
}

nlohmann::json ScriptedExtension::handle(const std::string& name, const nlohmann::json& args) {
    // Recorded before the failure test, so failing calls are listed too. A failure set for a name
    // wins over an answer set for it.
    mCalls.push_back({name, args});
    if (auto f = mFailures.find(name); f != mFailures.end())
        throw ExtensionCallError(f->second.first, f->second.second);
    auto it = mHandlers.find(name);
    return it == mHandlers.end() ? nlohmann::json() : it->second(args);
}

}  // namespace platform
