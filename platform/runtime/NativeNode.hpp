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

/// A picture at its own pixel size, or stretched to `width` x `height`, optionally tinted
/// toward a colour (tintAmount 0 none, 1 fully the colour; exact for opaque pictures).
class NativeBitmap : public NativeNode {
  public:
    explicit NativeBitmap(TexturePtr texture = nullptr) : mTexture(std::move(texture)) {}
    static std::shared_ptr<NativeBitmap> create(TexturePtr texture = nullptr) {
        return std::make_shared<NativeBitmap>(std::move(texture));
    }

    void setTexture(TexturePtr texture) { mTexture = std::move(texture); }
    const TexturePtr& texture() const { return mTexture; }
    /// Display size in local units; negative means the picture's own size.
    double width = -1, height = -1;
    bool smoothing = false;
    std::uint32_t tintColor = 0xFFFFFF;
    double tintAmount = 0;

    double displayWidth() const;
    double displayHeight() const;

  protected:
    void drawSelf(NativeCanvas& canvas, double ox, double oy, double sx, double sy, double alpha) override;
    std::optional<Rectangle> selfBounds() const override;

  private:
    TexturePtr mTexture;
};

/// Filled rectangles in local units (the classic vector drawing, as far as the popups use it).
class NativeShape : public NativeNode {
  public:
    static std::shared_ptr<NativeShape> create() { return std::make_shared<NativeShape>(); }
    void fillRect(const Rectangle& rect, std::uint32_t rgb, double alpha = 1) {
        mFills.push_back({rect, rgb, alpha});
    }
    void clear() { mFills.clear(); }

  protected:
    void drawSelf(NativeCanvas& canvas, double ox, double oy, double sx, double sy, double alpha) override;
    std::optional<Rectangle> selfBounds() const override;

  private:
    struct Fill {
        Rectangle rect;
        std::uint32_t rgb;
        double alpha;
    };
    std::vector<Fill> mFills;
};

/// A clip of still frames drawn in an editor; frames count from 1. Each frame may carry
/// its own offset (the frame's registration point).
class NativeClip : public NativeNode {
  public:
    struct Frame {
        TexturePtr texture;
        double offsetX = 0, offsetY = 0;
    };
    explicit NativeClip(std::vector<Frame> frames) : mFrames(std::move(frames)) {}
    static std::shared_ptr<NativeClip> create(std::vector<Frame> frames) {
        return std::make_shared<NativeClip>(std::move(frames));
    }

    int totalFrames() const { return static_cast<int>(mFrames.size()); }
    int currentFrame() const { return mCurrent; }
    /// Shows a frame; a number outside 1..totalFrames is clamped.
    void gotoAndStop(int frame);
    bool smoothing = true;

  protected:
    void drawSelf(NativeCanvas& canvas, double ox, double oy, double sx, double sy, double alpha) override;
    std::optional<Rectangle> selfBounds() const override;

  private:
    std::vector<Frame> mFrames;
    int mCurrent = 1;
};

}  // namespace platform
