#pragma once

#include <string>

#include "platform/events/Event.hpp"

namespace platform {

/// A status notice from a native extension: a code text and a level text.
class StatusEvent : public Event {
  public:
    static constexpr const char* STATUS = "status";

    StatusEvent(std::string code, std::string level)
        : Event(STATUS), mCode(std::move(code)), mLevel(std::move(level)) {}

    const std::string& code() const { return mCode; }
    const std::string& level() const { return mLevel; }

  private:
    std::string mCode;
    std::string mLevel;
};

}  // namespace platform
