#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class ExtensionContext;

/// Thrown by a native half whose call fails; the context turns it into a failed result,
/// so nothing past the context ever sees it.
struct ExtensionCallError {
    int errorId = 0;
    std::string message;
    ExtensionCallError(int id, std::string text) : errorId(id), message(std::move(text)) {}
};

/// The native half of an extension, as the desktop simulates it. It answers calls by name
/// and may send status notices through its context (they reach listeners on a later frame).
class NativeExtension {
  public:
    virtual ~NativeExtension() = default;
    /// Answers one call; the arguments come as a JSON array, the result is any JSON value
    /// (null for none). An unknown call name should answer null; a failure throws
    /// ExtensionCallError.
    virtual nlohmann::json call(const std::string& name, const nlohmann::json& args) = 0;
    /// Called once when the context is made and before any call.
    virtual void attach(ExtensionContext& context) { mContext = &context; }
    /// Called when the context is disposed; no notice may be sent afterwards.
    virtual void detach() { mContext = nullptr; }

  protected:
    /// Sends a status notice to the context's listeners, or nothing once detached.
    void notify(const std::string& code, const std::string& level);
    ExtensionContext* context() const { return mContext; }

  private:
    ExtensionContext* mContext = nullptr;
};

}  // namespace platform
