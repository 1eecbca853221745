#pragma once

#include <memory>
#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace platform {

/// A display object that holds an ordered list of children; later children draw on top.
class DisplayObjectContainer : public DisplayObject {
  public:
    ~DisplayObjectContainer() override;

    /// Adds a child on top; a child that has a parent is moved here first. Refuses (none) this
    /// container itself and its ancestors.
    DisplayObject* addChild(const DisplayObjectPtr& child);
    DisplayObject* addChildAt(const DisplayObjectPtr& child, int index);
    /// Removes a child; does nothing when it is not a child of this container.
    void removeChild(DisplayObject* child, bool dispose = false);
    void removeChild(const DisplayObjectPtr& child, bool dispose = false) {
        removeChild(child.get(), dispose);
    }
    void removeChildAt(int index, bool dispose = false);
    /// Removes the children from `begin` to `end` inclusive (end -1 = the last one).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    int numChildren() const { return static_cast<int>(mChildren.size()); }
    DisplayObject* getChildAt(int index) const;
    DisplayObjectPtr getChildPtrAt(int index) const;
    DisplayObject* getChildByName(const std::string& name) const;
    /// -1 when the object is not a child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    /// True for this container itself and for every object below it.
    bool contains(const DisplayObject* object) const;
    const std::vector<DisplayObjectPtr>& children() const { return mChildren; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint, bool forTouch = true) override;
    void render(Painter& painter, double parentAlpha) override;
    /// Disposes every child, then this container.
    void dispose() override;
    DisplayObjectContainer* asContainer() override { return this; }

    /// Collects, in tree order, every object at or below this one that listens for enter-frame.
    void collectEnterFrameListeners(std::vector<DisplayObjectPtr>& out);

  protected:
    /// Draws the children; containers with extra drawing call this.
    void renderChildren(Painter& painter, double parentAlpha);

  private:
    void broadcastStageChange(DisplayObject* object, const char* type);

    std::vector<DisplayObjectPtr> mChildren;
};

}  // namespace platform
