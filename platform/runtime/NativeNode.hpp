#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geom/Rectangle.hpp"
#include "platform/textures/Texture.hpp"

namespace platform {

class NativeCanvas;
class NativeNode;
using NativeNodePtr = std::shared_ptr<NativeNode>;

/// An object of the runtime's native display list, drawn above the display framework in
/// output pixels: a group that may clip its children, position and scale (no rotation),
/// alpha, visibility, and touch-end listeners. Touch ends go to the topmost object hit and
/// then to each of its parents.
class NativeNode : public std::enable_shared_from_this<NativeNode> {
  public:
    using TouchListener = std::function<void(NativeNode& target)>;

    virtual ~NativeNode() = default;

    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double alpha = 1;
    bool visible = true;
    /// False: this object and its children take no touches.
    bool touchable = true;
    /// A clip rectangle in this object's own units (the classic scroll rectangle).
    std::optional<Rectangle> clip;

    void addChild(const NativeNodePtr& child);
    void addChildAt(const NativeNodePtr& child, std::size_t index);
    void removeChild(const NativeNodePtr& child);
    void removeFromParent();
    void removeChildren();
    const std::vector<NativeNodePtr>& children() const { return mChildren; }
    NativeNode* parent() const { return mParent; }
    bool contains(const NativeNode* node) const;

    int addTouchEndListener(TouchListener listener);
    void removeTouchEndListener(int id);
    void removeTouchEndListeners() { mListeners.clear(); }
    bool hasTouchEndListener() const { return !mListeners.empty(); }

    /// Draws this object and its children; `toPixels` maps the parent's space to pixels
    /// (translation and scale only).
    void render(NativeCanvas& canvas, double parentX, double parentY, double parentScaleX,
                double parentScaleY, double parentAlpha);
    /// The topmost touchable object under a point in the parent's space, or none.
    NativeNode* hitTest(double parentX, double parentY);
    /// Runs the touch-end listeners of this object and its parents.
    void dispatchTouchEnd();

  protected:
    /// A local rectangle mapped by (ox, oy, sx, sy), flipped back to positive size.
    static Rectangle mapped(const Rectangle& r, double ox, double oy, double sx, double sy);
    /// Own drawing in local units mapped by (ox, oy, sx, sy); groups draw nothing.
    virtual void drawSelf(NativeCanvas&, double, double, double, double, double) {}
    /// Own content bounds in local units, for hit tests; none for groups.
    virtual std::optional<Rectangle> selfBounds() const { return std::nullopt; }

  private:
    std::vector<NativeNodePtr> mChildren;
    NativeNode* mParent = nullptr;
    std::vector<std::pair<int, TouchListener>> mListeners;
    int mNextListener = 1;
};
}  // namespace platform
