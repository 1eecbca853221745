#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/events/EventDispatcher.hpp"
#include "platform/native/StatusEvent.hpp"

namespace platform {

class NativeExtension;

/// The outcome of a call: its value, or the error the native half reported.
struct ExtensionCallResult {
    bool ok = true;
    nlohmann::json value;
    int errorId = 0;
    std::string message;
};

/// A native-extension context, made from an extension id: call functions by name with
/// arguments and get one result at once; status notices (code and level) arrive as
/// StatusEvent::STATUS events on a later frame, on the game thread.
class ExtensionContext : public EventDispatcher {
  public:
    /// The context of a registered extension, or none when no extension has that id
    /// (the phone runtime gives null then).
    static std::shared_ptr<ExtensionContext> create(const std::string& extensionId);

    ExtensionContext(std::string extensionId, std::unique_ptr<NativeExtension> extension);
    ~ExtensionContext() override;

    const std::string& extensionId() const { return mId; }
    /// The native answer; null when the call failed or the context is disposed.
    nlohmann::json call(const std::string& name, const nlohmann::json& args = nlohmann::json::array());
    /// The same, telling a failure (with its error id) apart from a null answer.
    /// A disposed context fails with error id 0.
    ExtensionCallResult tryCall(const std::string& name,
                                const nlohmann::json& args = nlohmann::json::array());
    /// Frees the native half; later calls answer null and no notice arrives any more.
    void dispose();
    bool disposed() const { return !mExtension; }

    /// Queues a notice for the next frame (the native half calls this).
    void postStatus(const std::string& code, const std::string& level);

  private:
    std::string mId;
    std::unique_ptr<NativeExtension> mExtension;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

using ExtensionContextPtr = std::shared_ptr<ExtensionContext>;

}  // namespace platform
