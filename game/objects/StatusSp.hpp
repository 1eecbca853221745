#pragma once

#include <string>

#include "platform/display/Sprite.hpp"

/// The bottom stat panel of the base screen: an armour item's stats during the reveals.
/// Hidden when made, as the base screen wants it until a reveal shows it.
class StatusSp : public platform::Sprite {
  public:
    static constexpr const char* STATUS_NONE = "status_none";
    static constexpr const char* STATUS_DRAW = "status_draw";

    StatusSp();

    /// `STATUS_NONE` hides the panel; the other kinds show it.
    void init(const std::string& kind);
    void destroy();
    const std::string& kind() const { return mKind; }

  private:
    std::string mKind = STATUS_NONE;
};
