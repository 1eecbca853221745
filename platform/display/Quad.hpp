#pragma once

#include <cstdint>

#include "platform/display/DisplayObject.hpp"

namespace platform {

/// A rectangle of one colour, from (0,0) to (width,height) in its own space.
class Quad : public DisplayObject {
  public:
    Quad(double width, double height, std::uint32_t color = 0xFFFFFF);

    std::uint32_t color() const { return mColor; }
    void setColor(std::uint32_t color) { mColor = color; }
    double quadWidth() const { return mWidth; }
    double quadHeight() const { return mHeight; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter, double parentAlpha) override;

  private:
    double mWidth;
    double mHeight;
    std::uint32_t mColor;
};

using QuadPtr = std::shared_ptr<Quad>;

}  // namespace platform
