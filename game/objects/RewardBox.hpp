#pragma once

#include <memory>

#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

/// One chest slot of the result panel's reward-box overlay: a slot picture with a chest clip.
/// The overlay is built with the panel but nothing opens it.
class RewardBox : public platform::Sprite {
  public:
    RewardBox();

    /// The chest shows its first frame.
    void init();

    platform::MovieClip& box() { return *mBox; }

  private:
    platform::ImagePtr mSlot;
    platform::MovieClipPtr mBox;
};

using RewardBoxPtr = std::shared_ptr<RewardBox>;
