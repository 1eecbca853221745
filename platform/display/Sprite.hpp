#pragma once

#include <optional>

#include "platform/display/DisplayObjectContainer.hpp"

namespace platform {

/// The general-purpose container. An optional clip rectangle (in the sprite's own space)
/// limits both drawing and touches of its children; it may change every frame.
class Sprite : public DisplayObjectContainer {
  public:
    const std::optional<Rectangle>& clipRect() const { return mClipRect; }
    void setClipRect(std::optional<Rectangle> rect) { mClipRect = rect; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint, bool forTouch = true) override;
    void render(Painter& painter, double parentAlpha) override;

  private:
    std::optional<Rectangle> mClipRect;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
