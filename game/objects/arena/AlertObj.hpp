#pragma once

#include <memory>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"

/// The warning mark over a fighter winding up its super: the picture "alert0000" of the common
/// popup atlas, centred, made on the first `init` and freed by `destroy`.
class AlertObj : public platform::Sprite {
  public:
    AlertObj() = default;

    void init();
    void destroy();
    bool hasPicture() const { return mPicture != nullptr; }

  private:
    std::shared_ptr<platform::Image> mPicture;
};
