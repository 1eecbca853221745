#pragma once

#include <string>

#include "platform/native/NativeExtension.hpp"

/// The desktop's device-id extension: asked for the advertising id, it answers a moment later
/// with a status notice whose level is the id. The id is the "device.advertising_id" setting,
/// or one made up on the first run and kept in the app storage folder, so the local server
/// knows this machine as one device from run to run.
class DeviceIdExtension : public platform::NativeExtension {
  public:
    static constexpr const char* FILE_NAME = "com.kuv.deviceid";

    nlohmann::json call(const std::string& name, const nlohmann::json& args) override;

    /// The id this machine answers with (made and stored on first use).
    static std::string advertisingId();
    /// Registers the extension under the entry object's extension id.
    static void install();
};
