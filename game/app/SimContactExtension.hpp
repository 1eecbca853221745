#pragma once

#include "platform/native/NativeExtension.hpp"

/// The desktop's device utilities: a toast is a fading text on the native layer; the other
/// calls answer as a device without contacts, sharing or other apps would.
class SimContactExtension : public platform::NativeExtension {
  public:
    nlohmann::json call(const std::string& name, const nlohmann::json& args) override;
    static void install();
};
