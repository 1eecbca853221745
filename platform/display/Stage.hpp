#pragma once

#include <cstdint>

#include "platform/display/DisplayObjectContainer.hpp"

namespace platform {

/// The root of the display tree: a logical stage (800x480 or 852x480 in this game) that the
/// framework scales to the window or the headless surface. It cannot be moved or scaled.
class Stage : public DisplayObjectContainer {
  public:
    Stage(int width, int height, std::uint32_t color = 0x000000);

    int stageWidth() const { return mWidth; }
    int stageHeight() const { return mHeight; }
    void setStageSize(int width, int height);
    std::uint32_t color() const { return mColor; }
    void setColor(std::uint32_t color) { mColor = color; }

    /// Anything inside the stage that no child takes is hit on the stage itself.
    DisplayObject* hitTest(const Point& localPoint, bool forTouch = true) override;
    Stage* asStage() override { return this; }

    /// Sends one enter-frame event to every object on the stage that listens, in tree order.
    void advanceTime(double passedTime);

  private:
    int mWidth;
    int mHeight;
    std::uint32_t mColor;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace platform
