#pragma once

#include <memory>

#include "platform/runtime/NativeNode.hpp"

namespace platform {

class NativeCanvas;
class Painter;

/// The runtime's own display list, drawn above the display framework's output in output
/// pixels (the start logo and the exit popup live here). The frame loop draws it after the
/// stage and hands it pointer releases in output pixels.
class NativeLayer {
  public:
    static NativeLayer& instance();
    static void resetForTests();

    /// The root group: add objects to it.
    NativeNode& root() { return *mRoot; }
    const NativeNodePtr& rootPtr() const { return mRoot; }

    void render(NativeCanvas& canvas);
    /// Draws with a painter, over its whole output (no letterbox clip).
    void render(Painter& painter);

    /// A pointer release at output pixels: the topmost touchable object there hears a touch
    /// end, then its parents. True when an object was hit.
    bool pointerUp(double x, double y);

  private:
    NativeNodePtr mRoot = std::make_shared<NativeNode>();
};

}  // namespace platform
