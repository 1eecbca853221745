#pragma once

#include <nlohmann/json.hpp>

/// What the start-up replies tell the screens around them: the title screen, and the root
/// that sets the ad managers up. Each member does nothing unless overridden.
class StartUpListener {
  public:
    virtual ~StartUpListener() = default;

    /// The version check let the app in; `result` holds the ad managers' values.
    virtual void versionChecked(const nlohmann::json& /*result*/) {}
    /// The game info the tap asked for was refused.
    virtual void gameInfoRefused() {}
    /// The game info is in and the managers hold the account.
    virtual void gameInfoLoaded() {}
    /// The server deleted the account and the device forgot it: back to the title screen.
    virtual void accountReset() {}
};
