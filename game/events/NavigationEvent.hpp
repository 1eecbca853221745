#pragma once

#include <memory>
#include <string>

#include "platform/events/Event.hpp"

/// The screen-change request: "changeScreen" with a navigation id (source + "To" + target,
/// such as "gameToStage") and `ani`, true when the change has not passed its first stage.
/// Senders dispatch it bubbling on themselves, so it climbs to the root; the root keeps the
/// same parameter record while the change runs and clears `ani` on it after the first stage.
class NavigationEvent : public platform::Event {
  public:
    static constexpr const char* CHANGE_SCREEN = "changeScreen";

    struct Params {
        std::string id;
        bool ani = true;
    };

    NavigationEvent(std::string type, std::shared_ptr<Params> params, bool bubbles = false);

    /// Shared with whoever handles the change; never none.
    const std::shared_ptr<Params>& params() const { return mParams; }

    /// A bubbling "changeScreen" with `ani` true, the form every sender uses.
    static NavigationEvent changeScreen(std::string id);

  private:
    std::shared_ptr<Params> mParams;
};
