/*
 * Maps extension ids to factories and counts the contexts made from them, in one shared object
 * created on first use. ExtensionContext::create() asks make() for a fresh half and reports
 * success through countContext(). A reset replaces the whole object, which drops factories and
 * counts together and invalidates references taken earlier from instance().
 */
#include "platform/native/ExtensionRegistry.hpp"

#include "platform/base/GlobalState.hpp"
#include "platform/native/ScriptedExtension.hpp"

namespace platform {

namespace {
std::unique_ptr<ExtensionRegistry>& registrySlot() {
    static std::unique_ptr<ExtensionRegistry> registry;
    return registry;
}
}  // namespace

ExtensionRegistry& ExtensionRegistry::instance() {
    if (!registrySlot()) registrySlot() = std::make_unique<ExtensionRegistry>();
    return *registrySlot();
}

void ExtensionRegistry::resetForTests() {
    registrySlot() = std::make_unique<ExtensionRegistry>();
}

void ExtensionRegistry::add(const std::string& extensionId, Factory factory) {
    mFactories[extensionId] = std::move(factory);
}

void ExtensionRegistry::remove(const std::string& extensionId) {
    mFactories.erase(extensionId);
}

bool ExtensionRegistry::has(const std::string& extensionId) const {
    return mFactories.count(extensionId) > 0;
}

std::unique_ptr<NativeExtension> ExtensionRegistry::make(const std::string& extensionId) const {
    auto it = mFactories.find(extensionId);
    // An id can be registered with an empty function, and calling that would throw
    // std::bad_function_call.
    if (it == mFactories.end() || !it->second) return nullptr;
    return it->second();
}

std::shared_ptr<ScriptedExtension> ExtensionRegistry::script(const std::string& extensionId) {
    auto scripted = std::make_shared<ScriptedExtension>();
    std::weak_ptr<ScriptedExtension> weak = scripted;
    // The factory does not keep the script alive: once its last owner lets go, make() gives null
    // for this id although has() still says true.
    add(extensionId, [weak]() -> std::unique_ptr<NativeExtension> {
        auto s = weak.lock();
        return s ? s->makeHalf() : nullptr;
    });
    return scripted;
}

int ExtensionRegistry::contextsMade(const std::string& extensionId) const {
    auto it = mMade.find(extensionId);
    return it == mMade.end() ? 0 : it->second;
}

namespace {
// No extension registered.
const GlobalState::Registration EXTENSION_STATE{"ExtensionRegistry", GlobalState::Layer::SERVICES,
                                                [] { ExtensionRegistry::resetForTests(); }};
}  // namespace

}  // namespace platform
