#pragma once

#include <memory>

#include "gameManager/EqpData.hpp"
#include "platform/display/Sprite.hpp"

namespace platform {
class Image;
}

/// The flash of an armour item taken off: its picture, tinted blue and added on top, grows a
/// little while it fades out. Hidden when made; stays transparent after playing.
class RemEqpEff : public platform::Sprite {
  public:
    static constexpr double TIME = 0.3;

    RemEqpEff();

    /// Plays the effect for the item at (x, y) in the owner's coordinates.
    void init(const std::shared_ptr<EqpData>& item, double x, double y);
    void destroy();

    platform::Image* picture() const { return mEqpImg.get(); }

  private:
    std::shared_ptr<platform::Image> mEqpImg;
    int mDuziIdx = 0;
};
