#pragma once

#include <memory>

#include "platform/display/Sprite.hpp"

namespace platform {
class Event;
class MovieClip;
}  // namespace platform

/// The light that pulses behind a revealed armour item: one additive clip of the game atlas's
/// "lightB" frames (0 for C and D grades, 1 for A and B, 2 for S), centred, scaled 2.24 when
/// made. While shown its angle grows 0.06 a display frame and its scale is 3 + 0.2 sin(angle),
/// between 2.8 and 3.2 about every 105 frames. Hidden when made.
class DrawBgLight : public platform::Sprite {
  public:
    static constexpr double SCALE = 2.24;
    static constexpr double ANG_PLUS = 0.06;
    static constexpr double PULSE_MID = 3;
    static constexpr double PULSE_SWING = 0.2;

    DrawBgLight();
    ~DrawBgLight() override;

    /// Shows the frame and starts the pulse from angle 0.
    void init(int frame);
    void hide();
    double angle() const { return mAng; }
    double lightScale() const;
    int frame() const;
    bool pulsing() const { return mTurning; }

  private:
    void onFrame(platform::Event& event);

    std::shared_ptr<platform::MovieClip> mLight;
    double mAng = 0;
    bool mTurning = false;
};
