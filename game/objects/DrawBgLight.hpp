#pragma once

#include <memory>

#include "platform/display/Sprite.hpp"

namespace platform {
class Event;
class MovieClip;
}  // namespace platform

/// The light that turns behind a revealed armour item: one additive clip of the game atlas's
/// "lightB" frames (0 for C and D grades, 1 for A and B, 2 for S), scaled 2.24, turning 0.06
/// radians a display frame while shown. Hidden when made.
class DrawBgLight : public platform::Sprite {
  public:
    static constexpr double SCALE = 2.24;
    static constexpr double ANG_PLUS = 0.06;

    DrawBgLight();
    ~DrawBgLight() override;

    void init(int frame);
    void hide();
    double angle() const { return _ang; }

  private:
    void onFrame(platform::Event& event);

    std::shared_ptr<platform::MovieClip> mLight;
    double _ang = 0;
    bool mTurning = false;
};
