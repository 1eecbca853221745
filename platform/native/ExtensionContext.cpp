/*
 * Ties one native half to its listeners: calls go straight to the half, and its notices come back
 * through the task queue. The half is attached in the constructor and detached in dispose(), which
 * the destructor also runs, so it is told to let go while the context still exists. The mAlive
 * flag tells queued notices whether the context can still be used.
 */
#include "platform/native/ExtensionContext.hpp"

#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/NativeExtension.hpp"
#include "platform/runtime/TaskQueue.hpp"

namespace platform {

void NativeExtension::notify(const std::string& code, const std::string& level) {
    if (mContext) mContext->postStatus(code, level);
}

std::shared_ptr<ExtensionContext> ExtensionContext::create(const std::string& extensionId) {
    auto extension = ExtensionRegistry::instance().make(extensionId);
    if (!extension) return nullptr;
    // Counted only once the factory has given a half, so failed attempts do not show in
    // contextsMade().
    ExtensionRegistry::instance().countContext(extensionId);
    return std::make_shared<ExtensionContext>(extensionId, std::move(extension));
}

ExtensionContext::ExtensionContext(std::string extensionId, std::unique_ptr<NativeExtension> extension)
    : mId(std::move(extensionId)), mExtension(std::move(extension)) {
    if (mExtension) mExtension->attach(*this);
}

ExtensionContext::~ExtensionContext() {
    dispose();
}

nlohmann::json ExtensionContext::call(const std::string& name, const nlohmann::json& args) {
    return tryCall(name, args).value;
}

ExtensionCallResult ExtensionContext::tryCall(const std::string& name, const nlohmann::json& args) {
    ExtensionCallResult result;
    if (!mExtension) {
        result.ok = false;
        result.message = "the extension context is disposed";
        return result;
    }
    try {
        // An argument that is not an array is wrapped as the only element, so 5 reaches the half
        // as [5].
        result.value = mExtension->call(name, args.is_array() ? args : nlohmann::json::array({args}));
    } catch (const ExtensionCallError& e) {
        result.ok = false;
        result.errorId = e.errorId;
        result.message = e.message;
    }
    return result;
}

void ExtensionContext::dispose() {
    *mAlive = false;
    if (mExtension) {
        mExtension->detach();
        mExtension.reset();
    }
}

void ExtensionContext::postStatus(const std::string& code, const std::string& level) {
    // The notice is delivered later; a context disposed or destroyed by then hears nothing.
    std::weak_ptr<bool> alive = mAlive;
    TaskQueue::post([this, alive, code, level] {
        auto flag = alive.lock();
        // The task holds a plain this, so the flag comes first: it has expired if the context is
        // gone and is false if it was disposed.
        if (!flag || !*flag) return;
        StatusEvent event(code, level);
        dispatchEvent(event);
    });
}

}  // namespace platform
