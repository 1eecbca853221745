#pragma once

#include <cstdint>

#include "platform/filters/FilterImage.hpp"
#include "platform/filters/FragmentFilter.hpp"
#include "platform/render/OffscreenTexture.hpp"

namespace platform {

/// The filters' common pass: the object is drawn into an offscreen texture around its bounds
/// (plus the room the effect needs), the pixels are reworked on the CPU and the result is
/// drawn in the object's place with the object's blend mode and the parent's alpha. Sizes
/// are in stage units, so a blur looks the same on any window size. Works with the window's
/// renderer and the headless software renderer alike.
class PixelFilter : public FragmentFilter {
  public:
    void renderFiltered(DisplayObject& object, Painter& painter, double parentAlpha) override;
    void dispose() override;

  protected:
    /// How far, in output pixels, the effect reaches beyond the object's own pixels.
    virtual int padding(double pixelsPerUnit) const = 0;
    /// Reworks the pass (premultiplied on arrival).
    virtual void process(FilterImage& image, double pixelsPerUnit) = 0;

  private:
    OffscreenTexture mTarget{OffscreenTexture::Kind::TARGET};
    OffscreenTexture mOutput{OffscreenTexture::Kind::STREAMING};
    FilterImage mImage;
};

/// Box radius in output pixels for a blur amount in stage units (a blur of 4 spreads over about 4 px).
int blurRadius(double blur, double pixelsPerUnit);
/// Radius-passes product: how far a blur reaches.
inline int blurReach(double blur, double pixelsPerUnit, int passes) {
    return blurRadius(blur, pixelsPerUnit) * passes;
}

}  // namespace platform
