#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/NativeExtension.hpp"

namespace platform {

/// An extension whose answers a test writes: a fixed value or a function per call name.
/// It records every call and can send notices to the contexts attached to it.
class ScriptedExtension : public std::enable_shared_from_this<ScriptedExtension> {
  public:
    struct Call {
        std::string name;
        nlohmann::json args;
    };
    using Handler = std::function<nlohmann::json(const nlohmann::json& args)>;

    void answer(const std::string& name, nlohmann::json value);
    void onCall(const std::string& name, Handler handler);
    /// Makes a call fail with an error id and message (3500: the native half is not there,
    /// as on a desktop without the device's library).
    void failCall(const std::string& name, int errorId, std::string message);

    const std::vector<Call>& calls() const { return mCalls; }
    std::vector<std::string> callNames() const;
    /// Sends a notice to every attached context (heard on the next frame).
    void emitStatus(const std::string& code, const std::string& level = "");
    int attachedContexts() const { return static_cast<int>(mContexts.size()); }

    /// The native half a context holds; it forwards to this script.
    std::unique_ptr<NativeExtension> makeHalf();

  private:
    friend class ScriptedHalf;
    nlohmann::json handle(const std::string& name, const nlohmann::json& args);

    std::map<std::string, Handler> mHandlers;
    std::map<std::string, std::pair<int, std::string>> mFailures;
    std::vector<Call> mCalls;
    std::vector<ExtensionContext*> mContexts;
};

}  // namespace platform
