#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/BlendMode.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/geom/Rectangle.hpp"

namespace platform {

class DisplayObjectContainer;
class Stage;
class Painter;
class FragmentFilter;

/// The base of everything in the display tree: a transform, an alpha, visibility and
/// touchability, and a place under one parent. Objects are shared: create them with
/// std::make_shared; a parent holds its children, anyone may hold a reference.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject();
    ~DisplayObject() override;

    double x() const { return mX; }
    double y() const { return mY; }
    double pivotX() const { return mPivotX; }
    double pivotY() const { return mPivotY; }
    double scaleX() const { return mScaleX; }
    double scaleY() const { return mScaleY; }
    /// The uniform scale; reading gives scaleX.
    double scale() const { return mScaleX; }
    double skewX() const { return mSkewX; }
    double skewY() const { return mSkewY; }
    /// Radians, kept within -pi..pi.
    double rotation() const { return mRotation; }
    double alpha() const { return mAlpha; }
    bool visible() const { return mVisible; }
    bool touchable() const { return mTouchable; }
    const std::string& name() const { return mName; }
    BlendMode blendMode() const { return mBlendMode; }

    void setX(double v) { mX = v; }
    void setY(double v) { mY = v; }
    void setPosition(double px, double py) {
        mX = px;
        mY = py;
    }
    void setPivotX(double v) { mPivotX = v; }
    void setPivotY(double v) { mPivotY = v; }
    void setScaleX(double v) { mScaleX = v; }
    void setScaleY(double v) { mScaleY = v; }
    void setScale(double v) { mScaleX = mScaleY = v; }
    void setSkewX(double v) { mSkewX = v; }
    void setSkewY(double v) { mSkewY = v; }
    void setRotation(double radians);
    /// Stored as given; clamped to 0..1 when drawn, so blinking marks can overshoot.
    void setAlpha(double v) { mAlpha = v; }
    void setVisible(bool v) { mVisible = v; }
    void setTouchable(bool v) { mTouchable = v; }
    void setName(std::string v) { mName = std::move(v); }
    void setBlendMode(BlendMode m) { mBlendMode = m; }

    /// Width and height of the bounds in the parent's space. Setting stretches the object.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double value);
    virtual void setHeight(double value);

    DisplayObjectContainer* parent() const { return mParent; }
    /// The top of this object's tree (the stage when on stage).
    DisplayObject* root() const;
    /// The stage this object is on, or none.
    Stage* stage() const;

    /// This object's transform relative to its parent.
    Matrix transformationMatrix() const;
    /// The transform from this object's space into another's (none = the top of the tree).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    /// Bounds of this object in another object's space (none = the top of the tree).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    /// The topmost object under a point in local space, for touch: hidden and
    /// untouchable objects and their children take no touches; alpha 0 still does.
    virtual DisplayObject* hitTest(const Point& localPoint, bool forTouch = true);

    void removeFromParent(bool dispose = false);
    /// Frees what the object owns and removes its listeners; anything scheduled on it is cancelled.
    virtual void dispose();
    bool isDisposed() const { return mDisposed; }

    /// Draws this object with the painter's current transform already set to this object's space.
    virtual void render(Painter& painter, double parentAlpha);

    /// The object as a container of children, or none. The walks of the whole tree every frame
    /// ask this instead of casting: a cast compares type names at every level of the classes.
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual Stage* asStage() { return nullptr; }
    /// Objects at or below this one that listen for enter-frame events: the stage's walk each
    /// frame skips the branches where this is zero.
    int enterFrameListenersInTree() const { return mEnterFrameInTree; }

    /// Filters draw the object through an offscreen pass; set by the filters module.
    const std::shared_ptr<FragmentFilter>& filter() const { return mFilter; }
    void setFilter(std::shared_ptr<FragmentFilter> filter);

    /// Dispose observers hear every dispose (the animation clock cancels tweens of the object).
    using DisposeObserver = std::function<void(DisplayObject*)>;
    static int addDisposeObserver(DisposeObserver observer);
    static void removeDisposeObserver(int id);

    /// Live display objects in the process, for leak checks.
    static long liveCount();

    /// Shared handle to this object, or none when it is not shared.
    std::shared_ptr<DisplayObject> self() { return weak_from_this().lock(); }

  protected:
    /// Bounds in the parent's space; without a parent, in the space this object's transform maps into.
    Rectangle boundsInParent() const;
    EventDispatcher* bubbleParent() const override;
    std::shared_ptr<const void> keepAlive() const override;

  private:
    friend class DisplayObjectContainer;
    void setParent(DisplayObjectContainer* parent);
    void enterFrameListeningChanged(bool listening) override;
    // Adds to the enter-frame count of an object and of everything above it.
    static void countInTree(DisplayObject* from, int delta);

    double mX = 0, mY = 0, mPivotX = 0, mPivotY = 0;
    double mScaleX = 1, mScaleY = 1, mSkewX = 0, mSkewY = 0, mRotation = 0;
    double mAlpha = 1;
    bool mVisible = true;
    bool mTouchable = true;
    bool mDisposed = false;
    bool mBeingRemoved = false;  // its parent is telling it that it leaves
    BlendMode mBlendMode = BlendMode::AUTO;
    std::string mName;
    DisplayObjectContainer* mParent = nullptr;
    int mEnterFrameInTree = 0;
    std::shared_ptr<FragmentFilter> mFilter;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform
