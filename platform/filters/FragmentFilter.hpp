#pragma once

namespace platform {

class DisplayObject;
class Painter;

/// A filter draws its object through an offscreen pass instead of the plain draw.
class FragmentFilter {
  public:
    virtual ~FragmentFilter() = default;
    /// Draws `object` (whose transform the painter already holds) with the filter applied.
    virtual void renderFiltered(DisplayObject& object, Painter& painter, double parentAlpha) = 0;
    virtual void dispose() {}
};

}  // namespace platform
