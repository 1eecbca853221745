#pragma once

namespace platform {

/// Anything the animation clock advances: clips, tweens, particle systems, skeletons.
class IAnimatable {
  public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

}  // namespace platform
